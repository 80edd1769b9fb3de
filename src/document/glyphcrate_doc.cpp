#include "document/glyphcrate_doc.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "document/file_kind.h"
#include "document/files_read_ahead.h"
#include "document/start_up_read_ahead.h"
#include "document/load_notes.h"
#include "base/worker_pool.h"
#include "commands/command_ids.h"
#include "formats/modules/resource_table.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "win32/files/file_error.h"
#include "win32/modules/module_path.h"
#include "sources/ani_file_reader.h"
#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "sources/png_file_reader.h"

namespace glyph {
namespace {

constexpr const char* kOutOfMemory = "out of memory";

void StampSourcePath(ImageItemList& list, int32_t from, std::string_view path) {
  for (int32_t i = from; i < list.Count(); ++i) list.At(i).SetSourcePath(path);
}

}  // namespace

CGlyphcrateDoc::CGlyphcrateDoc(DocumentUi& ui) : saveDialog(std::make_unique<CSaveImagesDlg>()), ui_(ui) {}

CGlyphcrateDoc::~CGlyphcrateDoc() {
  saveDialog.reset();
  selected = nullptr;
  DestroyIcons();
  DestroyBitmaps();
  DestroyCursors();
}

void CGlyphcrateDoc::SetPathName(const std::string& path, bool addToRecent) {
  pathName_ = path;
  ui_.SetPathName(path == readInstead_.first ? readInstead_.second : path);
  if (addToRecent) ui_.AddToRecentFileList(path);
}

bool CGlyphcrateDoc::LoadFile(const std::string& path, LoadBudget* budget, FileReadAhead* ahead) {
  loadProblem_.clear();
  LoadBudget own(pixelBudgetBytes);
  LoadBudget& pixels = budget != nullptr ? *budget : own;
  pixels.BeginFile(path);
  // What was read ahead was read as its kind; told again only for a file read now.
  const FileKind kind = ahead != nullptr ? ahead->kind : KindOfFile(path);
  if (kind == FileKind::PngFile) {
    ImageItem item;
    if (ReadPngFile(path, item, &loadProblem_, &pixels, ahead != nullptr ? &ahead->pngFile : nullptr)) {
      bitmaps.Append(item);
    }
    return true;
  }
  if (kind == FileKind::BitmapFile) {
    ImageItem item;
    if (ReadBitmapFile(path, item, &loadProblem_, &pixels, ahead != nullptr ? &ahead->bitmapFile : nullptr)) {
      bitmaps.Append(item);
    }
    return true;
  }
  if (kind == FileKind::IconFile || kind == FileKind::CursorFile) {
    ReadIconFile(path, icons, standardIcons, &loadProblem_, &pixels,
                 ahead != nullptr ? &ahead->iconFile : nullptr, &bitmaps, &cursors);
    return true;
  }
  if (kind == FileKind::AnimatedCursorFile) {
    ReadAniFile(path, cursors, &loadProblem_, &pixels, ahead != nullptr ? &ahead->aniFile : nullptr);
    return true;
  }
  const int32_t before = icons.Count() + bitmaps.Count() + cursors.Count();
  if (!ReadModule(path, pixels, ahead)) return false;
  if (icons.Count() + bitmaps.Count() + cursors.Count() != before) return true;
  // A system module of Windows 10 and later whose pictures live in a resource file of their own.
  const std::optional<std::string> instead = systemResourcesModule(path);
  if (!instead) return true;
  if (!ReadModule(*instead, pixels)) {
    loadProblem_.clear();  // the module itself was read; what it lacks is not that file's fault
    return true;
  }
  readInstead_ = {path, *instead};
  ui_.FileReadInstead(path, *instead);
  if (path == pathName_) ui_.SetPathName(*instead);
  return true;
}

bool CGlyphcrateDoc::ReadModule(const std::string& path, LoadBudget& pixels, FileReadAhead* ahead) {
  const int32_t iconsBefore = icons.Count();
  const int32_t standardBefore = standardIcons.Count();
  const int32_t bitmapsBefore = bitmaps.Count();
  const int32_t cursorsBefore = cursors.Count();
  const Result<HMODULE> loaded = ahead != nullptr && ahead->loaded ? ahead->Take() : LoadModule(path, ModuleNamedBy(path));
  if (!loaded) {
    loadProblem_ = loaded.error().message;
    return false;
  }
  HMODULE module = *loaded;
  // Resources that the module's reader had to leave out take their pictures with them.
  if (const ResourceTable* resources = ModuleResources(module);
      resources != nullptr && resources->problemCount() > 0 && !resources->problems().empty()) {
    pixels.NoteResourcesLeftOut(resources->problemCount(), resources->problems().front());
  }
  // Memory that runs out ends this module's pictures; what it gave so far stays, released
  // with the module and named by its path like the rest.
  try {
    LoadModuleIcons(module, icons, standardIcons, &pixels, ahead != nullptr ? &ahead->module.icons : nullptr);
    LoadModuleBitmaps(module, bitmaps, &pixels, ahead != nullptr ? &ahead->module.bitmaps : nullptr);
    LoadModuleCursors(module, cursors, &pixels, ahead != nullptr ? &ahead->module.cursors : nullptr);
    LoadModuleAnimatedCursors(module, cursors, &pixels);
  } catch (const std::bad_alloc&) {
    loadProblem_ = kOutOfMemory;
    pixels.NoteOutOfMemory("its pictures");
  }
  FreeLibrary(module);
  StampSourcePath(icons, iconsBefore, path);
  StampSourcePath(standardIcons, standardBefore, path);
  StampSourcePath(bitmaps, bitmapsBefore, path);
  StampSourcePath(cursors, cursorsBefore, path);
  return true;
}

void CGlyphcrateDoc::LoadFileBatch() {
  if (fileBatch.names.size() == 1) {
    ui_.AddToRecentFileList(fileBatch.folder + fileBatch.names.front());
  }
  if (fileBatch.names.empty()) return;
  if (bitmaps.Count() > 0 || icons.Count() > 0 || cursors.Count() > 0) {
    const MessageRequest question{msg::ClearQuestion{}, MessageButtons::YesNo, MessageIcon::Question};
    if (ui_.ShowMessage(question) == MessageAnswer::Yes) {
      DestroyBitmaps();
      DestroyIcons();
      DestroyCursors();
    }
  }
  // Appending may move the items, so no pointer into the lists survives the load.
  selected = nullptr;
  ui_.BeginWaitCursor();
  // One budget for every picture of the batch.
  LoadBudget budget(pixelBudgetBytes);
  // The files that gave no picture: the first with its reason, the others counted.
  msg::NothingLoaded nothing;
  const auto finish = [this, &budget, &nothing] {
    selected = nullptr;
    lastLoad_ = budget;
    ui_.UpdateAllViews();
    ui_.EndWaitCursor();
    ReportLoad(budget, std::move(nothing));
  };
  try {
    // A copy: a hook called below may not pull the names away from under the loop.
    const FileBatch batch = fileBatch;
    // The files go in windows of about one per thread: the files of a window are read and
    // their pictures decoded ahead all at once, within the room the budget has left, then
    // every file is loaded in batch order, taking what was read ahead for it. While one
    // window is loaded in order, the workers read the next one ahead, within the room that
    // the plans say will be left; when they cannot tell (a file that did not fit or could
    // not be read), the next window waits for the load and the room it really leaves.
    std::vector<std::string> paths;
    for (const std::string& name : batch.names) paths.push_back(batch.folder + name);
    const std::vector<uint64_t> sizes = ReadAheadFileSizes(paths);
    const uint64_t workerHeapBytes = WorkerHeapBytes(sizes);
    const auto roomNow = [&budget] {
      return budget.limit() > budget.used() ? budget.limit() - budget.used() : 0;
    };
    struct Window {
      size_t start = 0;
      size_t end = 0;
      std::vector<std::unique_ptr<FileReadAhead>> ahead;
      uint64_t roomLeft = 0;
    };
    const auto windowFrom = [&paths, &sizes](size_t start) {
      Window window;
      window.start = start;
      window.end = std::min(paths.size(), ReadAheadWindowEnd(sizes, start));
      return window;
    };
    // Reads a window of several files ahead; run by the loading thread or a worker.
    const auto readSeveral = [&paths, &sizes, workerHeapBytes](Window& window, uint64_t room) {
      try {
        window.ahead = ReadFilesAhead({paths.begin() + static_cast<ptrdiff_t>(window.start),
                                       paths.begin() + static_cast<ptrdiff_t>(window.end)},
                                      room, ReadAheadPays(sizes, window.start, window.end), &window.roomLeft,
                                      workerHeapBytes);
      } catch (const std::bad_alloc&) {  // then each file is read when its turn comes
        window.ahead.clear();
        window.roomLeft = 0;
      }
    };
    const auto readNow = [&](Window& window) {
      const uint64_t room = roomNow();
      if (window.end - window.start > 1) {
        readSeveral(window, room);
      } else if (std::unique_ptr<FileReadAhead> started = TakeReadAhead(paths[window.start], room)) {
        // The file named at start-up, read while the window was being made. Before its
        // load decodes what was not decoded ahead, the window may show what it has.
        started->module.icons.BeforeDecodingRest([this] { ui_.ShowLoadSoFar(); });
        window.ahead.push_back(std::move(started));
      }
    };
    // What small files left of their read-ahead is released on a worker once their window
    // is loaded: freeing a thousand files' bytes and plans, allocated on the workers, costs
    // the loading thread more than loading them. A large file's is released at once, so
    // that it is not held while the files after it load.
    std::vector<std::unique_ptr<FileReadAhead>> spent;
    std::optional<BackgroundWork> releasing;
    const auto release = [&sizes, &spent](size_t index, std::unique_ptr<FileReadAhead>& ahead) {
      if (!ahead) return;
      if (index < sizes.size() && IsSmallReadAheadFile(sizes[index])) {
        spent.push_back(std::move(ahead));
      } else {
        ahead.reset();
      }
    };
    const auto releaseSpent = [&spent, &releasing] {
      releasing.reset();  // the window before this one's, which has run by now
      if (spent.empty()) return;
      auto held = std::make_shared<std::vector<std::unique_ptr<FileReadAhead>>>(std::move(spent));
      spent.clear();
      releasing.emplace([held] { held->clear(); }, true);
    };
    Window current = windowFrom(0);
    readNow(current);
    while (current.start < paths.size()) {
      Window next = windowFrom(current.end);
      std::optional<BackgroundWork> readingNext;
      if (next.start < paths.size() && next.end - next.start > 1 && current.end - current.start > 1 &&
          current.roomLeft > 0) {
        readingNext.emplace([&readSeveral, &next, room = current.roomLeft] { readSeveral(next, room); });
      }
      const size_t start = current.start;
      const size_t end = current.end;
      std::vector<std::unique_ptr<FileReadAhead>>& ahead = current.ahead;
      for (size_t i = start; i < end; ++i) {
        const std::string& path = paths[i];
        const int32_t before = icons.Count() + standardIcons.Count() + bitmaps.Count() + cursors.Count();
        const int32_t skippedBefore = budget.skippedPictures();
        bool result = true;
        try {
          result = LoadFile(path, &budget, ahead.empty() ? nullptr : ahead[i - start].get());
        } catch (const std::bad_alloc&) {  // this file alone; the next one may fit
          loadProblem_ = kOutOfMemory;
          budget.NoteOutOfMemory("the file");
        } catch (const FileOpenError& error) {
          if (!ui_.GoOnAfterOpenError(error.path(), error.reason())) throw;
          if (!ahead.empty()) release(i, ahead[i - start]);
          continue;  // nothing was loaded from it, and it was reported
        }
        // What was decoded ahead for this file and not taken is given back.
        if (!ahead.empty()) release(i, ahead[i - start]);
        const int32_t added = icons.Count() + standardIcons.Count() + bitmaps.Count() + cursors.Count() -
                              before;
        ui_.FileLoaded(path, result, added, loadProblem_);
        if (added != 0) continue;
        if (!nothing.path.empty()) {
          ++nothing.moreFiles;
        } else {
          nothing.path = path;
          nothing.overLimit = budget.skippedPictures() - skippedBefore;
          nothing.reason = NothingLoadedReason(budget, path, KindOfFile(path), loadProblem_,
                                               nothing.overLimit);
        }
      }
      releaseSpent();
      if (next.start >= paths.size()) break;
      if (readingNext) {
        readingNext->Wait();
      } else {
        readNow(next);
      }
      readingNext.reset();
      current = std::move(next);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void CGlyphcrateDoc::ReportLoad(const LoadBudget& budget, msg::NothingLoaded nothing) {
  if (!nothing.path.empty()) {
    nothing.leftOut = LeftOutOf(budget);
    ui_.ShowMessage(MessageRequest{std::move(nothing), MessageButtons::Ok, MessageIcon::Warning});
    return;
  }
  if (!budget.LeftSomethingOut()) return;
  ui_.ShowMessage(MessageRequest{LeftOutOf(budget), MessageButtons::Ok, MessageIcon::Warning});
}

void CGlyphcrateDoc::DestroyIcons() {
  for (const ImageItem& item : icons) DestroyIcon(item.handle);
  icons.Clear();
  standardIcons.Clear();  // its items shared the handles just released
}

void CGlyphcrateDoc::DestroyBitmaps() {
  for (const ImageItem& item : bitmaps) {
    if (item.handle != 0) DeleteObject(item.handle);
  }
  bitmaps.Clear();
}

void CGlyphcrateDoc::DestroyCursors() {
  for (const ImageItem& item : cursors) DestroyIcon(item.handle);
  cursors.Clear();
}

void CGlyphcrateDoc::OnDeleteAll() {
  DestroyIcons();
  DestroyBitmaps();
  DestroyCursors();
  selected = nullptr;
  ui_.UpdateAllViews();
}

ImageItemList* CGlyphcrateDoc::ListOf(ImageListId id) {
  switch (id) {
    case ImageListId::Icons:
      return &icons;
    case ImageListId::StandardIcons:
      return &standardIcons;
    case ImageListId::Bitmaps:
      return &bitmaps;
    case ImageListId::Cursors:
      return &cursors;
    case ImageListId::None:
      break;
  }
  return nullptr;
}

const ImageItemList* CGlyphcrateDoc::ListOf(ImageListId id) const {
  return const_cast<CGlyphcrateDoc*>(this)->ListOf(id);
}

std::array<const ImageItemList*, 3> CGlyphcrateDoc::VisibleLists() const {
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return {nullptr, nullptr, nullptr};
  const FilterSections sections = SectionsOf(*filter);
  return {ListOf(sections.first), ListOf(sections.second), ListOf(sections.third)};
}

int32_t CGlyphcrateDoc::VisibleCount() const {
  int32_t count = 0;
  for (const ImageItemList* list : VisibleLists()) {
    if (list != nullptr) count += list->Count();
  }
  return count;
}

int32_t CGlyphcrateDoc::MaxVisibleWidth() const {
  int32_t widest = 0;
  for (const ImageItemList* list : VisibleLists()) {
    if (list == nullptr) continue;
    for (const ImageItem& item : *list) {
      if (item.width > widest) widest = item.width;
    }
  }
  return widest;
}

bool CGlyphcrateDoc::HasVisibleIcons() const {
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return false;
  for (ImageListId id : IconFileListsOf(*filter)) {
    const ImageItemList* list = ListOf(id);
    if (list != nullptr && list->Count() > 0) return true;
  }
  return false;
}

void CGlyphcrateDoc::OnUpdateHasVisibleItems(CmdUI& cmdUI) { cmdUI.Enable(VisibleCount() != 0); }

std::span<const CommandEntry<CGlyphcrateDoc>> CGlyphcrateDoc::CommandTable() {
  using D = CGlyphcrateDoc;
  static const CommandEntry<D> table[] = {
      {cmd::ID_FILE_OPEN, &D::OnFileOpen, nullptr},
      {cmd::ID_FILE_SAVE_ALL, &D::OnSaveAll, &D::OnUpdateHasVisibleItems},
      {cmd::ID_FILE_SAVE, &D::OnSaveSelected, &D::OnUpdateSaveSelected},
      {cmd::ID_EDIT_DELETE_ALL, &D::OnDeleteAll, &D::OnUpdateHasVisibleItems},
      {cmd::ID_EDIT_BITMAP_TO_ICON, &D::OnConvertSelectedBitmap, &D::OnUpdateSelectedIsBitmap},
      {cmd::ID_EDIT_ALL_BITMAPS_TO_ICONS, &D::OnConvertAllBitmaps, &D::OnUpdateConvertAllBitmaps},
      {cmd::ID_EDIT_ICON_TO_BITMAP, &D::OnConvertSelectedIcon, &D::OnUpdateSelectedIsIcon},
      {cmd::ID_FILE_OPEN_SHELL32, &D::OnOpenShell32, nullptr},
      {cmd::ID_FILE_SAVE_GROUP, &D::OnSaveSelectedGroup, &D::OnUpdateSelectedHasGroup},
      {cmd::ID_FILE_SAVE_ICONS_GROUPED, &D::OnSaveIconsGrouped, &D::OnUpdateHasVisibleIcons},
      {cmd::ID_FILE_SAVE_ICONS_ONE_FILE, &D::OnSaveIconsToOneFile, &D::OnUpdateHasVisibleIcons},
      {cmd::ID_FILE_SAVE_GROUP_ONE_FILE, &D::OnSaveSelectedGroupToOneFile, &D::OnUpdateSelectedHasGroup},
  };
  return table;
}

}  // namespace glyph
