// Batch file names after the pictures' sources: the origin parts, what is made safe, and
// that no two pictures of one batch share a file.
#include <gtest/gtest.h>

#include "document/batch_file_names.h"
#include "document/save_images_dlg.h"
#include "formats/modules/resource_types.h"

namespace glyph {
namespace {

ImageItem Item(std::string_view path, uint16_t type, const ResourceName* name, const ResourceName* group,
               int32_t index) {
  ImageItem item;
  item.SetSourcePath(path);
  item.origin.resourceType = type;
  if (name != nullptr) item.origin.name.Set(*name);
  if (group != nullptr) item.origin.group.Set(*group);
  item.origin.indexInGroup = index;
  return item;
}

// A dialog with folder and prefix as an accepted OK leaves them, the rest at their defaults.
// (Built in a function of its own: assigning the short texts to the members of a local dialog
// makes GCC 12's optimiser report false uninitialised reads and overlapping copies.)
CSaveImagesDlg Dialog(std::string folder, std::string prefix) {
  CSaveImagesDlg dialog;
  dialog.folder = std::move(folder);
  dialog.prefix = std::move(prefix);
  return dialog;
}

TEST(BatchFileNames, EachKindOfOriginGivesItsName) {
  const ResourceName icon = ResourceName::Number(7);
  const ResourceName numbered = ResourceName::Number(128);
  const ResourceName named = ResourceName::Text("MAIN");
  const struct {
    ImageItem item;
    std::string single;
    std::string group;
  } cases[] = {
      {Item("/w/shell32.dll", RT_ICON, &icon, &numbered, 3), "shell32-128-3", "shell32-128"},
      {Item("/w/app.exe", RT_ICON, &icon, &named, 0), "app-MAIN-0", "app-MAIN"},
      {Item("/w/app.exe", RT_BITMAP, &named, nullptr, -1), "app-MAIN", "app-MAIN"},
      {Item("/w/app.exe", RT_BITMAP, &numbered, nullptr, -1), "app-128", "app-128"},
      {Item("/w/icons.ico", 0, nullptr, nullptr, 2), "icons-2", "icons"},
      {Item("/w/photo.bmp", 0, nullptr, nullptr, -1), "photo", "photo"},
      // Only the last extension goes; a name that is all extension keeps it, made visible.
      {Item("/w/a.b.dll", RT_BITMAP, &numbered, nullptr, -1), "a.b-128", "a.b-128"},
      {Item("/w/.hidden", 0, nullptr, nullptr, -1), "_hidden", "_hidden"},
      {Item("noext", 0, nullptr, nullptr, 0), "noext-0", "noext"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SourceName(c.item, false), c.single) << c.item.SourcePath();
    EXPECT_EQ(SourceName(c.item, true), c.group) << c.item.SourcePath();
  }
}

TEST(BatchFileNames, WhatFileSystemsRefuseBecomesAnUnderscore) {
  const std::pair<std::string, std::string> cases[] = {
      {"../../etc/passwd", "_._.._etc_passwd"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {std::string("tab\tnl\ncr\rnul\0x", 15), "tab_nl_cr_nul_x"},
      {"\x7F", "_"},
      {"", "_"},
      {"..", "_."},
      {"图标", "图标"},
      {"bad\xFF\xC3(", "bad__("},  // a stray byte and a cut-off character
      {"\xED\xA0\x80", "___"},     // a surrogate is not UTF-8
      {"\xC0\xAF", "__"},          // nor an overlong '/'
  };
  for (const auto& [text, safe] : cases) EXPECT_EQ(SafeFileNamePart(text, 255), safe) << text;
  // Cut at a character boundary.
  EXPECT_EQ(SafeFileNamePart("ab图标", 4), "ab");
  EXPECT_EQ(SafeFileNamePart("ab图标", 5), "ab图");
}

TEST(BatchFileNames, ABatchNeverGivesTwoPicturesOneFile) {
  CSaveImagesDlg dialog = Dialog("/out/", "p-");
  dialog.names = BatchNames::Source;
  BatchFileNamer names(dialog);
  const ResourceName slash = ResourceName::Text("A/B");
  const ResourceName underscore = ResourceName::Text("A_B");
  const ImageItem first = Item("/one/x.dll", RT_BITMAP, &slash, nullptr, -1);
  const ImageItem second = Item("/two/x.dll", RT_BITMAP, &underscore, nullptr, -1);
  EXPECT_EQ(names.ForItem(first, 1, ".bmp"), "/out/p-x-A_B.bmp");
  EXPECT_EQ(names.ForItem(second, 2, ".bmp"), "/out/p-x-A_B-2.bmp");
  EXPECT_EQ(names.ForItem(second, 3, ".bmp"), "/out/p-x-A_B-3.bmp");
  // Another extension is another file.
  EXPECT_EQ(names.ForItem(first, 4, ".ico"), "/out/p-x-A_B.ico");
  EXPECT_EQ(names.ForGroup(first, 5), "/out/p-x-A_B-2.ico");

  // A name made of many long parts stays within what a file system takes.
  const ResourceName longName = ResourceName::Text(std::string(400, 'n'));
  const ImageItem longItem = Item("/w/" + std::string(250, 's') + ".dll", RT_BITMAP, &longName, nullptr, -1);
  const std::string path = names.ForItem(longItem, 6, ".bmp");
  EXPECT_LE(path.size() - dialog.folder.size(), 255u);
  EXPECT_EQ(path.substr(path.size() - 4), ".bmp");
}

TEST(BatchFileNames, NumbersStayTheDefault) {
  const CSaveImagesDlg dialog = Dialog("/out/", "p");
  EXPECT_EQ(dialog.names, BatchNames::Numbers);
  BatchFileNamer names(dialog);
  const ImageItem item = Item("/w/x.ico", 0, nullptr, nullptr, 0);
  EXPECT_EQ(names.ForItem(item, 1, ".ico"), "/out/p1.ico");
  EXPECT_EQ(names.ForItem(item, 1, ".ico"), "/out/p1.ico");
  EXPECT_EQ(names.ForGroup(item, 12), "/out/p12.ico");
}

}  // namespace
}  // namespace glyph
