// The save commands: they pick items by the selection, the filter and the group numbers, ask
// for a file name or for folder and prefix, and hand the items to the writers. They never
// change the document. A command that writes fewer files than it should says so once, at
// its end; one that writes them all is silent.
#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "base/worker_pool.h"
#include "document/batch_file_names.h"
#include "document/document_texts.h"
#include "document/glyphcrate_doc.h"
#include "document/path_text.h"
#include "document/save_reports.h"
#include "document/save_tally.h"
#include "document/wait_cursor.h"
#include "writers/multi_icon_writer.h"
#include "writers/output_format.h"
#include "writers/png_batch.h"

namespace glyph {
namespace {

// The format that a file name the user gave asks for by its extension, in any case; one
// that names no format writes the picture's own file.
OutputFormat FormatNamedBy(std::string_view path) {
  const std::string_view extension = PathExtension(path.substr(FileNameOffset(path)));
  return OutputFormatWithExtension(extension).value_or(kDefaultOutputFormat);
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

void CGlyphcrateDoc::WriteIconList(const ImageItemList& list, const std::string& path,
                                   SaveTally& tally) {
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
  const bool bitmap = selected->kind == ImageKind::Bitmap;
  // A name typed without extension takes that of the picture's own file: a bitmap's is .bmp.
  const std::string extension(ExtensionFor(kDefaultOutputFormat, selected->kind));
  const std::optional<std::string> path =
      ui_.RunSaveFileDialog(bitmap ? text::kSaveBitmapFilter : text::kSaveIconFilter, extension);
  if (!path) return;
  // The file type chosen in the dialog gives the name its extension unless one was typed;
  // the extension names the format.
  const std::string chosen = WithDefaultExtension(*path, extension);
  SaveTally tally;
  WriteOne(*selected, chosen, FormatNamedBy(chosen), tally);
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
    WriteBatch(tally, [&] { WriteNumberedList(group, names, tally); });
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
    WriteBatch(tally, [&] {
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
    });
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
    WriteBatch(tally, [&] { WriteNumberedList(shown, names, tally); });
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::OnUpdateSaveSelected(CmdUI& cmdUI) { cmdUI.Enable(selected != nullptr); }

void CGlyphcrateDoc::OnUpdateSelectedIsIcon(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && selected->kind == ImageKind::Icon);
}

void CGlyphcrateDoc::OnUpdateHasVisibleIcons(CmdUI& cmdUI) { cmdUI.Enable(HasVisibleIcons()); }

}  // namespace glyph
