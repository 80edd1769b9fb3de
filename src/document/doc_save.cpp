// The save commands: they pick items by the selection, the filter and the group numbers, ask
// for a file name or for folder and prefix, and hand the items to the writers. They never
// change the document. A command that writes fewer files than it should says so once, at
// its end; one that writes them all is silent.
#include <new>
#include <string>
#include <utility>

#include "document/batch_file_names.h"
#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/path_text.h"
#include "document/save_tally.h"
#include "document/wait_cursor.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/png_file_writer.h"

namespace glyph {
namespace {

// A name the user gave ending in ".png", in any case, asks for a PNG file.
bool NamesPng(std::string_view path) {
  const std::string_view extension = PathExtension(path.substr(FileNameOffset(path)));
  if (extension.size() != 3) return false;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  return lower(extension[0]) == 'p' && lower(extension[1]) == 'n' && lower(extension[2]) == 'g';
}

// Memory that runs out while one file is written fails that file alone; the writers remove
// what they left unfinished as the failure unwinds them.
template <class Write>
WriteResult Guarded(Write write) {
  try {
    return write();
  } catch (const std::bad_alloc&) {
    return WriteResult::Failure(write_failure::kNoMemory);
  }
}

}  // namespace

void CGlyphcrateDoc::WriteOne(const ImageItem& item, const std::string& path, SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WriteImageFile(item, path, iconFileOptions); });
  tally.Note(path, result);
  ui_.FileWritten(path, result);
}

void CGlyphcrateDoc::WritePng(const ImageItem& item, const std::string& path, SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WritePngFile(item, path); });
  tally.Note(path, result);
  ui_.FileWritten(path, result);
}

void CGlyphcrateDoc::WriteNumbered(const ImageItem& item, int32_t number, BatchFileNamer& names,
                                   SaveTally& tally) {
  if (saveDialog->savePng) {
    WritePng(item, names.ForItem(item, number, ".png"), tally);
    return;
  }
  const char* extension = item.kind == ImageKind::Bitmap ? ".bmp" : ".ico";
  WriteOne(item, names.ForItem(item, number, extension), tally);
}

void CGlyphcrateDoc::WriteIconList(const ImageItemList& list, const std::string& path,
                                   SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WriteMultiIconFile(list, path, iconFileOptions); });
  tally.Note(path, result);
  ui_.FileWritten(path, result);
}

void CGlyphcrateDoc::ReportSave(const SaveTally& tally) {
  std::optional<msg::SaveFailed> failure = tally.Failure();
  if (!failure) return;
  ui_.ShowMessage(MessageRequest{std::move(*failure), MessageButtons::Ok, MessageIcon::Error});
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
  SaveTally tally;
  if (NamesPng(chosen)) {
    WritePng(*selected, chosen, tally);
  } else {
    WriteOne(*selected, chosen, tally);
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::SaveIconListAs(const ImageItemList& list) {
  const std::optional<std::string> path = ui_.RunSaveFileDialog(text::kSaveIconListFilter, "ico");
  if (!path) return;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    WriteIconList(list, WithDefaultExtension(*path, "ico"), tally);
  }
  ReportSave(tally);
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
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    const ImageItemList group = CollectSelectedGroup();
    BatchFileNamer names(*saveDialog);
    for (int32_t i = 0; i < group.Count(); ++i) WriteNumbered(group.At(i), i + 1, names, tally);
  }
  ReportSave(tally);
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
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    // Every unbroken run of equal group numbers becomes one file.
    int32_t number = 1;
    BatchFileNamer names(*saveDialog);
    ImageItemList pending;
    for (const ImageItem& item : *list) {
      if (pending.Count() > 0 && item.groupIndex != pending.Back().groupIndex) {
        WriteIconList(pending, names.ForGroup(pending.At(0), number++), tally);
        pending.Clear();
      }
      pending.Append(item);
    }
    if (pending.Count() > 0) {
      WriteIconList(pending, names.ForGroup(pending.At(0), number), tally);
    }
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::OnSaveAll() {
  if (!ui_.RunSaveImagesDialog(*saveDialog)) return;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    ImageItemList shown;
    for (const ImageItemList* list : VisibleLists()) {
      if (list == nullptr) continue;
      for (const ImageItem& item : *list) shown.Append(item);
    }
    // One numbering through the whole list: bitmaps continue the icons' numbers.
    BatchFileNamer names(*saveDialog);
    for (int32_t i = 0; i < shown.Count(); ++i) WriteNumbered(shown.At(i), i + 1, names, tally);
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::OnUpdateSaveSelected(CmdUI& cmdUI) { cmdUI.Enable(selected != nullptr); }

void CGlyphcrateDoc::OnUpdateSelectedIsIcon(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && selected->kind == ImageKind::Icon);
}

void CGlyphcrateDoc::OnUpdateHasVisibleIcons(CmdUI& cmdUI) { cmdUI.Enable(HasVisibleIcons()); }

}  // namespace glyph
