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
#include "writers/ani_file_writer.h"
#include "writers/icon_set_list.h"
#include "writers/multi_icon_writer.h"
#include "writers/output_format.h"
#include "writers/output_size.h"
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

// The one-file saves' names: a name typed without extension is an icon file.
std::string CompleteIconFileName(const std::string& typed, size_t /*type*/) {
  return WithDefaultExtension(typed, "ico");
}

// The file that bytes are written to at path; one its format cannot hold is planned at no
// bytes, as its writer refuses it before writing anything.
PlannedFile PlannedFor(std::string path, const Result<OutputBytes>& bytes) {
  return {std::move(path), bytes ? *bytes : OutputBytes{}};
}

}  // namespace

void CGlyphcrateDoc::WriteOne(const ImageItem& item, const std::string& path, OutputFormat format,
                              SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WriteItemAs(format, item, path, iconFileOptions); });
  NoteWritten(path, result, tally);
}

std::vector<std::string> CGlyphcrateDoc::NumberedPaths(const ImageItemList& items,
                                                       BatchFileNamer& names) const {
  std::vector<std::string> paths;
  paths.reserve(static_cast<size_t>(items.Count()));
  for (int32_t i = 0; i < items.Count(); ++i) {
    std::string extension = ".";
    extension += ExtensionFor(saveDialog->format, items.At(i).kind);
    paths.push_back(names.ForItem(items.At(i), i + 1, extension));
  }
  return paths;
}

void CGlyphcrateDoc::WriteNumberedList(const ImageItemList& items, const std::vector<std::string>& paths,
                                       SaveTally& tally) {
  const OutputFormat format = saveDialog->format;
  const auto path = [&paths](int32_t i) -> const std::string& { return paths[static_cast<size_t>(i)]; };
  if (format != OutputFormat::Png) {
    for (int32_t i = 0; i < items.Count(); ++i) {
      if (spaceRanOut_) return tally.NoteNotAttempted(items.Count() - i);
      WriteOne(items.At(i), path(i), format, tally);
    }
    return;
  }
  // PNG files are encoded a slice at a time on the workers, then written in order: a slice
  // keeps every thread busy and bounds the encoded bytes held at once.
  const auto slice = static_cast<int32_t>(16 * workerThreadCount());
  for (int32_t first = 0; first < items.Count(); first += slice) {
    if (spaceRanOut_) return tally.NoteNotAttempted(items.Count() - first);
    const int32_t end = std::min(items.Count(), first + slice);
    std::vector<const ImageItem*> pictures;
    for (int32_t i = first; i < end; ++i) pictures.push_back(&items.At(i));
    const std::vector<EncodedPng> encoded = EncodePngFiles(pictures);
    for (int32_t i = first; i < end; ++i) {
      if (spaceRanOut_) return tally.NoteNotAttempted(items.Count() - i);
      const EncodedPng& png = encoded[static_cast<size_t>(i - first)];
      if (!png.handled) {
        WriteOne(items.At(i), path(i), format, tally);
        continue;
      }
      NoteWritten(path(i), Guarded([&] { return WriteEncodedPng(png, path(i)); }), tally);
    }
  }
}

void CGlyphcrateDoc::SaveNumberedBatch(const ImageItemList& items, SaveTally& tally) {
  BatchFileNamer names(*saveDialog);
  const std::vector<std::string> paths = NumberedPaths(items, names);
  std::vector<PlannedFile> files;
  files.reserve(paths.size());
  for (int32_t i = 0; i < items.Count(); ++i) {
    files.push_back({paths[static_cast<size_t>(i)],
                     OutputBytesOf(saveDialog->format, items.At(i), iconFileOptions)});
  }
  if (!RoomFor(files, tally)) return;
  WriteBatch(tally, [&] { WriteNumberedList(items, paths, tally); });
}

bool CGlyphcrateDoc::RoomFor(const std::vector<PlannedFile>& files, SaveTally& tally) const {
  const std::optional<SpaceShortfall> shortfall = FindSpaceShortfall(files, freeSpace);
  if (!shortfall) return true;
  tally.NoteRefused(static_cast<int32_t>(files.size()), shortfall->path, shortfall->reason);
  return false;
}

void CGlyphcrateDoc::WriteIconList(const ImageItemList& list, const std::string& path, SaveTally& tally) {
  const WriteResult result = Guarded([&] { return WriteMultiIconFile(list, path, iconFileOptions); });
  NoteWritten(path, result, tally);
}

void CGlyphcrateDoc::WriteGroup(const ImageItemList& group, const std::string& path, SaveTally& tally) {
  if (!IsAnimationGroup(group)) return WriteIconList(group, path, tally);
  const WriteResult result = Guarded([&] { return WriteAnimatedCursorFile(group, path); });
  NoteWritten(path, result, tally);
}

void CGlyphcrateDoc::NoteWritten(const std::string& path, const WriteResult& result, SaveTally& tally) {
  if (result.outOfSpace) spaceRanOut_ = true;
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
  spaceRanOut_ = false;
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
  if (RoomFor({{target.path, OutputBytesOf(target.format, *selected, iconFileOptions)}}, tally)) {
    WriteOne(*selected, target.path, target.format, tally);
  }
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
  SaveIconListTo(list, WithDefaultExtension(chosen->path, extension));
  return true;
}

void CGlyphcrateDoc::SaveIconListTo(const ImageItemList& list, const std::string& path) {
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    if (RoomFor({PlannedFor(path, IconListFileBytes(list, iconFileOptions))}, tally)) {
      WriteIconList(list, path, tally);
    }
  }
  ReportSave(tally);
}

void CGlyphcrateDoc::SaveIconSetsTo(std::span<const uint32_t> sides, const std::string& path) {
  SaveTally tally;
  int32_t failedPictures = 0;
  {
    WaitCursor busy(ui_);
    const auto shown = VisibleLists();
    const IconSetList sets(shown, sides);
    failedPictures = sets.failedPictures();
    // As the command line writes them: the 256-pixel images as PNG, as Windows keeps them.
    IconFileOptions options = iconFileOptions;
    options.pngLargeImages = true;
    if (sets.icons().Count() > 0 &&
        RoomFor({PlannedFor(path, IconListFileBytes(sets.icons(), options))}, tally)) {
      const WriteResult result = Guarded([&] { return WriteMultiIconFile(sets.icons(), path, options); });
      NoteWritten(path, result, tally);
    }
  }
  ReportSave(tally);
  if (failedPictures > 0) ui_.ShowMessage(MessageRequest{msg::ConversionFailed{}});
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

Result<OutputBytes> CGlyphcrateDoc::GroupFileBytes(const ImageItemList& group) const {
  return IsAnimationGroup(group) ? AnimatedCursorFileBytes(group) : IconListFileBytes(group, iconFileOptions);
}

void CGlyphcrateDoc::OnSaveSelectedGroupToOneFile() {
  const ImageItemList group = CollectSelectedGroup();
  if (!IsAnimationGroup(group)) {
    SaveIconListAs(group);
    return;
  }
  // An animated cursor's group is one animated cursor file, as the group saves write it.
  const SaveNameCompletion complete = [](const std::string& typed, size_t) {
    return WithDefaultExtension(typed, "ani");
  };
  const std::optional<SaveDialogResult> chosen = ui_.RunSaveFileDialog(text::kSaveAnimatedCursorFilter, "ani",
                                                                       complete);
  if (!chosen) return;
  const std::string path = WithDefaultExtension(chosen->path, "ani");
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    if (RoomFor({PlannedFor(path, GroupFileBytes(group))}, tally)) WriteGroup(group, path, tally);
  }
  ReportSave(tally);
}

bool CGlyphcrateDoc::RunBatchDialog(bool onePerPicture) {
  saveDialog->offersFormat = onePerPicture;
  return ui_.RunSaveImagesDialog(*saveDialog);
}

void CGlyphcrateDoc::OnSaveSelectedGroup() {
  if (!RunBatchDialog(true)) return;
  SaveTally tally;
  {
    WaitCursor busy(ui_);
    SaveNumberedBatch(CollectSelectedGroup(), tally);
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
  const bool cursorsShown = shownCursors != nullptr && shownCursors->Count() > 0;
  if (iconList != nullptr && iconList->Count() > 0) {
    bool savedAsTheyAre = false;
    if (!ui_.OffersIconSets()) {
      savedAsTheyAre = SaveIconListAs(*iconList);
    } else {
      const std::optional<IconListSaveResult> chosen = ui_.RunIconListSaveDialog(text::kSaveIconListFilter,
                                                                                 "ico", CompleteIconFileName);
      if (!chosen) return;
      const std::string path = WithDefaultExtension(chosen->file.path, "ico");
      if (!chosen->iconSetSides.empty()) return SaveIconSetsTo(chosen->iconSetSides, path);
      SaveIconListTo(*iconList, path);
      savedAsTheyAre = true;
    }
    // Not silently: the user sees that the cursors beside the icons were not saved.
    if (savedAsTheyAre && cursorsShown) ui_.SetMessageText(msg::CursorsLeftOut{shownCursors->Count()});
    return;
  }
  if (cursorsShown) {
    SaveIconListAs(*shownCursors);
  } else if (iconList != nullptr && !ui_.OffersIconSets()) {
    SaveIconListAs(*iconList);  // an empty icon file, as ever
  }
}

void CGlyphcrateDoc::OnSaveIconsGrouped() {
  // Each file holds a whole group: icon, cursor and animated cursor files only, whatever format
  // the box chose.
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
    std::vector<ImageItemList> groups;
    for (ImageListId id : lists) {
      const ImageItemList* list = ListOf(id);
      if (list == nullptr) continue;
      bool newList = true;
      for (const ImageItem& item : *list) {
        if (newList || item.groupIndex != groups.back().Back().groupIndex) groups.emplace_back();
        groups.back().Append(item);
        newList = false;
      }
    }
    BatchFileNamer names(*saveDialog);
    std::vector<PlannedFile> files;
    for (size_t k = 0; k < groups.size(); ++k) {
      files.push_back(PlannedFor(names.ForGroup(groups[k].At(0), static_cast<int32_t>(k + 1)),
                                 GroupFileBytes(groups[k])));
    }
    if (RoomFor(files, tally)) {
      WriteBatch(tally, [&] {
        for (size_t k = 0; k < groups.size(); ++k) {
          if (spaceRanOut_) return tally.NoteNotAttempted(static_cast<int32_t>(groups.size() - k));
          WriteGroup(groups[k], files[k].path, tally);
        }
      });
    }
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
    SaveNumberedBatch(shown, tally);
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
