// The save commands: they pick items by the selection, the filter and the group numbers, ask
// for a file name or for folder and prefix, and hand the items to the writers. They never
// change the document.
#include <string>

#include "document/batch_file_names.h"
#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/path_text.h"
#include "document/wait_cursor.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"

namespace glyph {

void CGlyphcrateDoc::WriteOne(const ImageItem& item, const std::string& path) {
  ui_.FileWritten(path, WriteImageFile(item, path));
}

void CGlyphcrateDoc::WriteIconList(const ImageItemList& list, const std::string& path) {
  ui_.FileWritten(path, WriteMultiIconFile(list, path));
}

void CGlyphcrateDoc::OnSaveSelected() {
  if (selected == nullptr) return;
  const bool bitmap = selected->kind == ImageKind::Bitmap;
  // A bitmap's file is named .bmp when the user types no extension: its content is a bitmap.
  const char* extension = bitmap ? "bmp" : "ico";
  const std::optional<std::string> path =
      ui_.RunSaveFileDialog(bitmap ? text::kSaveBitmapFilter : text::kSaveIconFilter, extension);
  if (!path) return;
  WriteOne(*selected, WithDefaultExtension(*path, extension));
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
  BatchFileNamer names(*saveDialog);
  for (int32_t i = 0; i < group.Count(); ++i) {
    WriteOne(group.At(i), names.ForItem(group.At(i), i + 1, ".ico"));
  }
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
  BatchFileNamer names(*saveDialog);
  ImageItemList pending;
  for (const ImageItem& item : *list) {
    if (pending.Count() > 0 && item.groupIndex != pending.Back().groupIndex) {
      WriteIconList(pending, names.ForGroup(pending.At(0), number++));
      pending.Clear();
    }
    pending.Append(item);
  }
  if (pending.Count() > 0) WriteIconList(pending, names.ForGroup(pending.At(0), number));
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
  BatchFileNamer names(*saveDialog);
  for (int32_t i = 0; i < shown.Count(); ++i) {
    const ImageItem& item = shown.At(i);
    const char* extension = item.kind == ImageKind::Bitmap ? ".bmp" : ".ico";
    WriteOne(item, names.ForItem(item, i + 1, extension));
  }
}

void CGlyphcrateDoc::OnUpdateSaveSelected(CmdUI& cmdUI) { cmdUI.Enable(selected != nullptr); }

void CGlyphcrateDoc::OnUpdateSelectedIsIcon(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && selected->kind == ImageKind::Icon);
}

void CGlyphcrateDoc::OnUpdateHasVisibleIcons(CmdUI& cmdUI) { cmdUI.Enable(HasVisibleIcons()); }

}  // namespace glyph
