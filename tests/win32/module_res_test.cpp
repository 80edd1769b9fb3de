// Compiled resource files made by windres, read as modules: the same records, bytes and
// pictures as the module linked from the same script, read whole in one go; files named as
// resource files that are none, and a truncated file that keeps its first entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/modules/res_resources.h"
#include "formats/modules/resource_types.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "support/item_builders.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/temp_dir.h"
#include "win32/modules/module.h"

namespace glyph::test {
namespace {

constexpr uint16_t kRcData = 10;

// The terminating zero is not part of the result, so bytes("one") holds exactly 3 bytes.
std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// What two modules' pictures are compared by. The defaulted equality goes member by member, so a
// field added here joins the comparison by itself. Pixels are not held.
struct Picture {
  ImageKind kind;
  uint16_t width, height, bitCount;
  int32_t groupIndex;
  friend bool operator==(const Picture&, const Picture&) = default;
};

class ResModuleTest : public ModuleTest {
 protected:
  // The pictures the module path takes from the file, icons then bitmaps.
  std::vector<Picture> picturesOf(const std::string& path) {
    ModuleHandle module(LoadLibraryA(path));
    EXPECT_TRUE(module) << path;
    // ASSERT_TRUE needs a function that returns void, so a failed load is recorded above and
    // answered with an empty list.
    if (!module) return {};
    // The loader fills standardIcons as well, but those do not enter the returned list.
    ImageItemList icons, standardIcons, bitmaps;
    EXPECT_TRUE(LoadModuleIcons(module.get(), icons, standardIcons));
    EXPECT_TRUE(LoadModuleBitmaps(module.get(), bitmaps));
    std::vector<Picture> pictures;
    for (const ImageItemList* list : {&icons, &bitmaps}) {
      for (const ImageItem& item : *list) {
        pictures.push_back({item.kind, item.width, item.height, item.bitCount, item.groupIndex});
      }
    }
    // The pictures are plain values copied out above, so they outlive the items released here.
    EXPECT_EQ(ReleaseAll(icons, bitmaps), 0);
    return pictures;
  }

  TempDir dir_;
};

TEST_F(ResModuleTest, AResourceFileGivesWhatTheModuleLinkedFromItGives) {
  const auto ico = readFile("/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico");
  const auto bmp = readFile("/usr/share/nsis/Contrib/Graphics/Header/nsis.bmp");
  // Besides skipping where the pictures are absent, this guards the reads of ico[4] and ico[5]
  // further down.
  if (ico.empty() || bmp.empty()) GTEST_SKIP() << "nsis-common is not installed";
  // Out of order, with text names, a type named by text and one name in two languages.
  ModuleBuilder b(ModuleArch::x64);
  b.iconFile(ResourceName::Number(7), ico)
      .iconFile(ResourceName::Text("Second"), ico)
      .bitmapFile(ResourceName::Number(3), bmp)
      .bitmapFile(ResourceName::Text("Banner"), bmp)
      .raw(kRcData, ResourceName::Number(1), bytes("english"), kLangEnglishUs)
      .raw(kRcData, ResourceName::Number(1), bytes("german"), kLangGerman)
      .rc("5 PNG { \"not a picture\" }\n");
  // One builder feeds both files, so a difference between them comes from the format or its
  // reader, not from the script.
  const std::string dll = b.build(dir_);
  const std::string res = b.buildResourceFile(dir_);

  ModuleHandle linked(LoadLibraryA(dll));
  ModuleHandle compiled(LoadLibraryA(res));
  ASSERT_TRUE(linked);
  ASSERT_TRUE(compiled);
  EXPECT_EQ(compiled.get()->format(), ModuleFormat::Res);
  const ResourceTable& a = *ModuleResources(linked.get());
  const ResourceTable& c = *ModuleResources(compiled.get());
  EXPECT_EQ(c.types(), a.types());
  EXPECT_EQ(c.problemCount(), 0u);
  // The types were found equal above, so walking those of the linked module covers the numbered
  // types of both.
  for (uint16_t type : a.types()) {
    SCOPED_TRACE(type);
    const std::vector<std::string> names = namesOf(linked.get(), type);
    EXPECT_EQ(namesOf(compiled.get(), type), names);
    for (uint32_t index : *a.namesOf(type)) {
      const ResourceName& name = a.record(index).name;
      // A lookup by name and type settles on one language. Bytes and language are both compared,
      // to show that the two formats settle on the same record.
      EXPECT_EQ(bytesOf(compiled.get(), name, type), bytesOf(linked.get(), name, type)) << name.describe();
      EXPECT_EQ(ResourceLanguage(compiled.get(), FindResourceA(compiled.get(), name, type)),
                ResourceLanguage(linked.get(), FindResourceA(linked.get(), name, type)));
    }
  }
  // The type named by text is one record more, which no numbered type lists.
  EXPECT_EQ(c.size(), a.size() + 1);
  // Neither language is neutral, so the first in directory order wins: German (0x407) before
  // English (0x409), although English was added first.
  EXPECT_EQ(bytesOf(compiled.get(), ResourceName::Number(1), kRcData), bytes("german"));

  const std::vector<Picture> pictures = picturesOf(dll);
  // Bytes 4 and 5 of an icon file hold its image count, low byte first. With 3 images, two icon
  // files and two bitmaps give 2 * 3 + 2 = 8 pictures. Fixing the count here keeps the next
  // comparison from passing on two empty lists.
  EXPECT_EQ(pictures.size(), 2 * static_cast<size_t>(ico[4] | (ico[5] << 8)) + 2);
  EXPECT_EQ(picturesOf(res), pictures);
}

TEST_F(ResModuleTest, AResourceFileIsReadWholeOnceAndOnlyThen) {
  ModuleBuilder b;
  b.raw(kRcData, ResourceName::Number(1), bytes("one")).raw(kRcData, ResourceName::Number(2), bytes("two"));
  const std::string res = b.buildResourceFile(dir_);
  auto module = Module::open(res);
  ASSERT_TRUE(module) << module.error().message;
  // Reading any part a second time would raise the count above the file's size, and leaving a part
  // unread would keep it below.
  EXPECT_EQ(module->bytesRead(), std::filesystem::file_size(res));
  EXPECT_EQ(module->resources().size(), 2u);
}

TEST_F(ResModuleTest, AFileNamedAsAResourceFileThatIsNoneIsToldSo) {
  const std::string garbage = dir_.file("not-resources.res");
  writeFile(garbage, std::vector<uint8_t>(64, 'x'));
  // The file name ends in .res in both loads, so it is the second argument, not the extension,
  // that chooses between the two messages.
  auto named = LoadModule(garbage, ExpectedModule::ResourceFile);
  ASSERT_FALSE(named);
  EXPECT_EQ(named.error().message, kNotAResourceFile);
  auto unnamed = LoadModule(garbage);
  ASSERT_FALSE(unnamed);
  EXPECT_EQ(unnamed.error().message, kNotAModule);

  // Content decides what is read: a module under a resource file's name loads.
  const std::string dll =
      ModuleBuilder().raw(kRcData, ResourceName::Number(1), bytes("x")).build(dir_, "m.res");
  auto module = LoadModule(dll, ExpectedModule::ResourceFile);
  ASSERT_TRUE(module) << module.error().message;
  EXPECT_EQ((*module)->format(), ModuleFormat::Pe);
  // LoadModule gave a bare handle and no ModuleHandle owns it, so it is released by hand.
  FreeLibrary(*module);
}

TEST_F(ResModuleTest, ATruncatedFileKeepsTheEntriesBeforeTheCut) {
  ModuleBuilder b;
  b.raw(kRcData, ResourceName::Number(1), bytes("first"))
      .raw(kRcData, ResourceName::Number(2), bytes("second!"));
  std::vector<uint8_t> file = readFile(b.buildResourceFile(dir_));
  // "second!" is 7 bytes long, so taking 4 bytes off the end removes at least 3 of them, even if a
  // padding byte follows the data.
  file.resize(file.size() - 4);  // into the data of the last entry
  const std::string cut = dir_.file("cut.res");
  writeFile(cut, file);
  ModuleHandle module(LoadLibraryA(cut));
  // Damage at the end does not refuse the load; it has to be looked for in the table's problems.
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), kRcData), (std::vector<std::string>{"#1"}));
  const ResourceTable& table = *ModuleResources(module.get());
  EXPECT_TRUE(table.walkStopped());
  // One cut gives one problem. This must be an ASSERT, because the next line reads element 0.
  ASSERT_EQ(table.problems().size(), 1u);
  EXPECT_NE(table.problems()[0].message.find("run past the end of the file"), std::string::npos);
}

}  // namespace
}  // namespace glyph::test
