// The save commands: they pick items by the selection, the filter and the group numbers, ask
// for a file name or for folder and prefix, and hand the items to the writers. They never
// change the document. A command that writes fewer files than it should says so once, at
// its end; one that writes them all is silent.
#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "base/worker_pool.h"
#include "document/batch_file_names.h"
#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/path_text.h"
#include "document/save_file_name.h"
#include "document/save_reports.h"
#include "document/save_tally.h"
#include "document/wait_cursor.h"
#include "writers/multi_icon_writer.h"
#include "writers/output_format.h"
#include "writers/png_batch.h"

namespace glyph {
namespace {

// The file types of the save-selected dialog, in the order of their filters
// (text::kSaveBitmapFilter, text::kSaveIconFilter, text::kSaveCursorFilter).
constexpr std::array<OutputFormat, 2> kBitmapSaveTypes{OutputFormat::BitmapFile, OutputFormat::Png};
constexpr std::array<OutputFormat, 2> kIconSaveTypes{OutputFormat::IconFile, OutputFormat::Png};
constexpr std::array<OutputFormat, 2> kCursorSaveTypes{OutputFormat::CursorFile, OutputFormat::Png};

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

void CGlyphcrateDoc::WriteOne(const ImageItem& item, const std::string& path, OutputFormat format,
                              SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WriteItemAs(format, item, path, iconFileOptions); });
  NoteWritten(path, result, tally);
}

void CGlyphcrateDoc::WriteNumbered(const ImageItem& item, int32_t number, BatchFileNamer& names,
                                   SaveTally& tally) {
  const OutputFormat format = saveDialog->format;
  std::string extension = ".";
  extension += ExtensionFor(format, item.kind);
  WriteOne(item, names.ForItem(item, number, extension), format, tally);
}

void CGlyphcrateDoc::WriteNumberedList(const ImageItemList& items, BatchFileNamer& names, SaveTally& tally) {
  if (saveDialog->format != OutputFormat::Png) {
    for (int32_t i = 0; i < items.Count(); ++i) WriteNumbered(items.At(i), i + 1, names, tally);
    return;
  }
  // PNG files are encoded a slice at a time on the workers, then written in order: a slice
  // keeps every thread busy and bounds the encoded bytes held at once.
  const auto slice = static_cast<int32_t>(16 * workerThreadCount());
  for (int32_t first = 0; first < items.Count(); first += slice) {
    const int32_t end = std::min(items.Count(), first + slice);
    std::vector<const ImageItem*> pictures;
    for (int32_t i = first; i < end; ++i) pictures.push_back(&items.At(i));
    const std::vector<EncodedPng> encoded = EncodePngFiles(pictures);
    for (int32_t i = first; i < end; ++i) {
      const EncodedPng& png = encoded[static_cast<size_t>(i - first)];
      if (!png.handled) {
        WriteNumbered(items.At(i), i + 1, names, tally);
        continue;
      }
      std::string extension = ".";
      extension += ExtensionFor(OutputFormat::Png, items.At(i).kind);
      const std::string path = names.ForItem(items.At(i), i + 1, extension);
      NoteWritten(path, Guarded([&] { return WriteEncodedPng(png, path); }), tally);
    }
  }
}

void CGlyphcrateDoc::WriteIconList(const ImageItemList& list, const std::string& path, SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WriteMultiIconFile(list, path, iconFileOptions); });
  NoteWritten(path, result, tally);
}

void CGlyphcrateDoc::NoteWritten(const std::string& path, const WriteResult& result, SaveTally& tally) {
  if (batchReports_ != nullptr) return batchReports_->Add(path, result);
  tally.Note(path, result);
  ui_.FileWritten(path, result);
}

template <class Write>
void CGlyphcrateDoc::WriteBatch(SaveTally& tally, Write write) {
  SaveReports reports([&](const std::string& path, const WriteResult& result) {
    tally.Note(path, result);
    ui_.FileWritten(path, result);
  });
  batchReports_ = &reports;
  try {
    write();
  } catch (...) {
    batchReports_ = nullptr;
    throw;
  }
  batchReports_ = nullptr;
  reports.Finish();
}

void CGlyphcrateDoc::ReportSave(const SaveTally& tally) {
  std::optional<msg::SaveFailed> failure = tally.Failure();
  if (!failure) return;
  ui_.ShowMessage(MessageRequest{std::move(*failure), MessageButtons::Ok, MessageIcon::Error});
}

void CGlyphcrateDoc::OnSaveSelected() {
  if (selected == nullptr) return;
  const ImageKind kind = selected->kind;
  const std::span<const OutputFormat> types = kind == ImageKind::Bitmap
                                                  ? std::span<const OutputFormat>(kBitmapSaveTypes)
                                              : kind == ImageKind::Cursor
                                                  ? std::span<const OutputFormat>(kCursorSaveTypes)
                                                  : std::span<const OutputFormat>(kIconSaveTypes);
  const char* filter = kind == ImageKind::Bitmap   ? text::kSaveBitmapFilter
                       : kind == ImageKind::Cursor ? text::kSaveCursorFilter
                                                   : text::kSaveIconFilter;
  // The first type is the picture's own file: a bitmap's is .bmp, a cursor's .cur.
  const std::string extension(OutputFormatInfo(types.front()).extension);
  const SaveNameCompletion complete = [types](const std::string& typed, size_t type) {
    return SaveTargetFor(typed, ChosenType(types, type)).path;
  };
  const std::optional<SaveDialogResult> chosen = ui_.RunSaveFileDialog(filter, extension, complete);
  if (!chosen) return;
  // The type chosen in the dialog gives the name its extension and the file its format,
  // unless the name typed ends in the extension of a format.
  const SaveTarget target = SaveTargetFor(chosen->path, ChosenType(types, chosen->type));
  SaveTally tally;
  WriteOne(*selected, target.path, target.format, tally);
  ReportSave(tally);
}

bool CGlyphcrateDoc::SaveIconListAs(const ImageItemList& list) {
  // A list of cursors is a cursor file.
  const bool cursorList = list.Count() > 0 && list.At(0).kind == ImageKind::Cursor;
  const char* extension = cursorList ? "cur" : "ico";
  const SaveNameCompletion complete = [extension](const std::string& typed, size_t) {
    return WithDefaultExtension(typed, extension);
  };
  const std::optional<SaveDialogResult> chosen = ui_.RunSaveFileDialog(
      cursorList ? text::kSaveCursorListFilter : text::kSaveIconListFilter, extension, complete);
  if (!chosen) return false;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    WriteIconList(list, WithDefaultExtension(chosen->path, extension), tally);
  }
  ReportSave(tally);
  return true;
}

ImageItemList CGlyphcrateDoc::CollectSelectedGroup() const {
  ImageItemList group;
  if (selected == nullptr) return group;
  const int32_t wanted = selected->groupIndex;
  for (const ImageItem& item : selected->kind == ImageKind::Cursor ? cursors : icons) {
    if (item.groupIndex == wanted) {
      group.Append(item);
    } else if (group.Count() > 0) {
      break;
    }
  }
  return group;
}

void CGlyphcrateDoc::OnSaveSelectedGroupToOneFile() { SaveIconListAs(CollectSelectedGroup()); }

bool CGlyphcrateDoc::RunBatchDialog(bool onePerPicture) {
  saveDialog->offersFormat = onePerPicture;
  return ui_.RunSaveImagesDialog(*saveDialog);
}

void CGlyphcrateDoc::OnSaveSelectedGroup() {
  if (!RunBatchDialog(true)) return;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    const ImageItemList group = CollectSelectedGroup();
    BatchFileNamer names(*saveDialog);
    WriteBatch(tally, [&] { WriteNumberedList(group, names, tally); });
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::OnSaveIconsToOneFile() {
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return;
  // One file holds icons or cursors, never both: the icons when there are any (as ever),
  // otherwise the cursors.
  const std::array<ImageListId, 2> lists = IconFileListsOf(*filter);
  const ImageItemList* iconList = ListOf(lists[0]);
  const ImageItemList* shownCursors = ListOf(lists[1]);
  if (iconList != nullptr && iconList->Count() > 0) {
    // Not silently: the user sees that the cursors beside the icons were not saved.
    if (SaveIconListAs(*iconList) && shownCursors != nullptr && shownCursors->Count() > 0)
      ui_.SetMessageText(msg::CursorsLeftOut{shownCursors->Count()});
    return;
  }
  if (shownCursors != nullptr && shownCursors->Count() > 0) {
    SaveIconListAs(*shownCursors);
  } else if (iconList != nullptr) {
    SaveIconListAs(*iconList);  // an empty icon file, as ever
  }
}

void CGlyphcrateDoc::OnSaveIconsGrouped() {
  // Each file holds a whole group: icon and cursor files only, whatever format the box chose.
  if (!RunBatchDialog(false)) return;
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return;
  const std::array<ImageListId, 2> lists = IconFileListsOf(*filter);
  if (ListOf(lists[0]) == nullptr && ListOf(lists[1]) == nullptr) return;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    // Every unbroken run of equal group numbers becomes one file: the icon groups, then the
    // cursor groups, numbered on from the icons'.
    int32_t number = 1;
    BatchFileNamer names(*saveDialog);
    WriteBatch(tally, [&] {
      for (ImageListId id : lists) {
        const ImageItemList* list = ListOf(id);
        if (list == nullptr) continue;
        ImageItemList pending;
        for (const ImageItem& item : *list) {
          if (pending.Count() > 0 && item.groupIndex != pending.Back().groupIndex) {
            WriteIconList(pending, names.ForGroup(pending.At(0), number++), tally);
            pending.Clear();
          }
          pending.Append(item);
        }
        if (pending.Count() > 0) WriteIconList(pending, names.ForGroup(pending.At(0), number++), tally);
      }
    });
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::OnSaveAll() {
  if (!RunBatchDialog(true)) return;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    ImageItemList shown;
    for (const ImageItemList* list : VisibleLists()) {
      if (list == nullptr) continue;
      for (const ImageItem& item : *list) shown.Append(item);
    }
    // One numbering through the whole list: bitmaps continue the icons' numbers, cursors the
    // bitmaps'.
    BatchFileNamer names(*saveDialog);
    WriteBatch(tally, [&] { WriteNumberedList(shown, names, tally); });
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::OnUpdateSaveSelected(CmdUI& cmdUI) { cmdUI.Enable(selected != nullptr); }

void CGlyphcrateDoc::OnUpdateSelectedIsIcon(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && selected->kind == ImageKind::Icon);
}

void CGlyphcrateDoc::OnUpdateSelectedHasGroup(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && HoldsIcon(selected->kind));
}

void CGlyphcrateDoc::OnUpdateHasVisibleIcons(CmdUI& cmdUI) { cmdUI.Enable(HasVisibleIcons()); }

}  // namespace glyph
