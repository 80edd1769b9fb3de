// The save commands: they pick items by the selection, the filter and the group numbers, ask
// for a file name or for folder and prefix, and hand the items to the writers. They never
// change the document.
#include <string>

#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/path_text.h"
#include "document/wait_cursor.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

std::string BatchFileName(const CSaveImagesDlg& dialog, int32_t number, const char* extension) {
  return dialog.folder + dialog.prefix + std::to_string(number) + extension;
}

// A name the user gave ending in ".png", in any case, asks for a PNG file.
bool NamesPng(std::string_view path) {
  const std::string_view extension = PathExtension(path.substr(FileNameOffset(path)));
  if (extension.size() != 3) return false;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  return lower(extension[0]) == 'p' && lower(extension[1]) == 'n' && lower(extension[2]) == 'g';
}

}  // namespace

void CGlyphcrateDoc::WriteOne(const ImageItem& item, const std::string& path) {
  ui_.FileWritten(path, WriteImageFile(item, path, iconFileOptions));
}

void CGlyphcrateDoc::WritePng(const ImageItem& item, const std::string& path) {
  ui_.FileWritten(path, WritePngFile(item, path));
}

void CGlyphcrateDoc::WriteNumbered(const ImageItem& item, int32_t number) {
  if (saveDialog->savePng) {
    WritePng(item, BatchFileName(*saveDialog, number, ".png"));
    return;
  }
  const char* extension = item.kind == ImageKind::Bitmap ? ".bmp" : ".ico";
  WriteOne(item, BatchFileName(*saveDialog, number, extension));
}

void CGlyphcrateDoc::WriteIconList(const ImageItemList& list, const std::string& path) {
  ui_.FileWritten(path, WriteMultiIconFile(list, path, iconFileOptions));
}

void CGlyphcrateDoc::OnSaveSelected() {
  if (selected == nullptr) return;
  const bool bitmap = selected->kind == ImageKind::Bitmap;
  // A bitmap's file is named .bmp when the user types no extension: its content is a bitmap.
  const char* extension = bitmap ? "bmp" : "ico";
  const std::optional<std::string> path =
      ui_.RunSaveFileDialog(bitmap ? text::kSaveBitmapFilter : text::kSaveIconFilter, extension);
  if (!path) return;
  // The PNG file type, or a name typed with ".png", writes a PNG file.
  const std::string chosen = WithDefaultExtension(*path, extension);
  if (NamesPng(chosen)) {
    WritePng(*selected, chosen);
  } else {
    WriteOne(*selected, chosen);
  }
}

void CGlyphcrateDoc::SaveIconListAs(const ImageItemList& list) {
  const std::optional<std::string> path = ui_.RunSaveFileDialog(text::kSaveIconListFilter, "ico");
  if (!path) return;
  WaitCursor busy(ui_);
  WriteIconList(list, WithDefaultExtension(*path, "ico"));
}

ImageItemList CGlyphcrateDoc::CollectSelectedGroup() const {
  ImageItemList group;
  if (selected == nullptr) return group;
  const int32_t wanted = selected->groupIndex;
  for (const ImageItem& item : icons) {
    if (item.groupIndex == wanted) {
      group.Append(item);
    } else if (group.Count() > 0) {
      break;
    }
  }
  return group;
}

void CGlyphcrateDoc::OnSaveSelectedGroupToOneFile() { SaveIconListAs(CollectSelectedGroup()); }

void CGlyphcrateDoc::OnSaveSelectedGroup() {
  if (!ui_.RunSaveImagesDialog(*saveDialog)) return;
  WaitCursor busy(ui_);
  const ImageItemList group = CollectSelectedGroup();
  for (int32_t i = 0; i < group.Count(); ++i) WriteNumbered(group.At(i), i + 1);
}

void CGlyphcrateDoc::OnSaveIconsToOneFile() {
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return;
  const ImageItemList* list = ListOf(IconListOf(*filter));
  if (list == nullptr) return;
  SaveIconListAs(*list);
}

void CGlyphcrateDoc::OnSaveIconsGrouped() {
  if (!ui_.RunSaveImagesDialog(*saveDialog)) return;
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return;
  const ImageItemList* list = ListOf(IconListOf(*filter));
  if (list == nullptr) return;
  WaitCursor busy(ui_);
  // Every unbroken run of equal group numbers becomes one file.
  int32_t number = 1;
  ImageItemList pending;
  for (const ImageItem& item : *list) {
    if (pending.Count() > 0 && item.groupIndex != pending.Back().groupIndex) {
      WriteIconList(pending, BatchFileName(*saveDialog, number++, ".ico"));
      pending.Clear();
    }
    pending.Append(item);
  }
  if (pending.Count() > 0) WriteIconList(pending, BatchFileName(*saveDialog, number, ".ico"));
}

void CGlyphcrateDoc::OnSaveAll() {
  if (!ui_.RunSaveImagesDialog(*saveDialog)) return;
  WaitCursor busy(ui_);
  ImageItemList shown;
  for (const ImageItemList* list : VisibleLists()) {
    if (list == nullptr) continue;
    for (const ImageItem& item : *list) shown.Append(item);
  }
  // One numbering through the whole list: bitmaps continue the icons' numbers.
  for (int32_t i = 0; i < shown.Count(); ++i) WriteNumbered(shown.At(i), i + 1);
}

void CGlyphcrateDoc::OnUpdateSaveSelected(CmdUI& cmdUI) { cmdUI.Enable(selected != nullptr); }

void CGlyphcrateDoc::OnUpdateSelectedIsIcon(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && selected->kind == ImageKind::Icon);
}

void CGlyphcrateDoc::OnUpdateHasVisibleIcons(CmdUI& cmdUI) { cmdUI.Enable(HasVisibleIcons()); }

}  // namespace glyph
