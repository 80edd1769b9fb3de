#include "document/glyphcrate_doc.h"

#include <algorithm>
#include <exception>
#include <variant>

#include "base/worker_pool.h"
#include "document/prepared_file.h"

#include "document/document_texts.h"
#include "document/file_kind.h"
#include "app/command_ids.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_path.h"

namespace glyph {
namespace {

void StampSourcePath(ImageItemList& list, int32_t from, std::string_view path) {
  for (int32_t i = from; i < list.Count(); ++i) list.At(i).SetSourcePath(path);
}

}  // namespace

CGlyphcrateDoc::CGlyphcrateDoc(DocumentUi& ui)
    : saveDialog(std::make_unique<CSaveImagesDlg>()), ui_(ui) {}

CGlyphcrateDoc::~CGlyphcrateDoc() {
  saveDialog.reset();
  selected = nullptr;
  DestroyIcons();
  DestroyBitmaps();
}

void CGlyphcrateDoc::SetPathName(const std::string& path, bool addToRecent) {
  pathName_ = path;
  ui_.SetPathName(path == readInstead_.first ? readInstead_.second : path);
  if (addToRecent) ui_.AddToRecentFileList(path);
}

bool CGlyphcrateDoc::LoadFile(const std::string& path) {
  PreparedFile prepared = PrepareFile(path);
  return AddPreparedFile(prepared);
}

bool CGlyphcrateDoc::AddPreparedFile(PreparedFile& prepared) {
  loadProblem_.clear();
  const std::string& path = prepared.path;
  if (auto* bitmapFile = std::get_if<PreparedBitmapFile>(&prepared.contents)) {
    ImageItem item;
    if (AddPreparedBitmapFile(*bitmapFile, item, &loadProblem_)) bitmaps.Append(item);
    return true;
  }
  if (auto* iconFile = std::get_if<PreparedIconFile>(&prepared.contents)) {
    AddPreparedIconFile(*iconFile, icons, standardIcons, &loadProblem_);
    return true;
  }
  const int32_t before = icons.Count() + bitmaps.Count();
  if (!AddPreparedModule(std::get<PreparedModule>(prepared.contents), path)) return false;
  if (icons.Count() + bitmaps.Count() != before) return true;
  // A system module of Windows 10 and later whose pictures live in a resource file of their own.
  const std::optional<std::string> instead = systemResourcesModule(path);
  if (!instead) return true;
  if (!ReadModule(*instead)) {
    loadProblem_.clear();  // the module itself was read; what it lacks is not that file's fault
    return true;
  }
  readInstead_ = {path, *instead};
  ui_.FileReadInstead(path, *instead);
  if (path == pathName_) ui_.SetPathName(*instead);
  return true;
}

bool CGlyphcrateDoc::ReadModule(const std::string& path) {
  PreparedModule module = PrepareModule(path);
  return AddPreparedModule(module, path);
}

bool CGlyphcrateDoc::AddPreparedModule(PreparedModule& module, const std::string& path) {
  if (module.failure) std::rethrow_exception(module.failure);
  if (module.refused) {
    loadProblem_ = *module.refused;
    return false;
  }
  const int32_t iconsBefore = icons.Count();
  const int32_t standardBefore = standardIcons.Count();
  const int32_t bitmapsBefore = bitmaps.Count();
  AddModuleIcons(module.icons, icons, standardIcons);
  AddModuleBitmaps(module.bitmaps, bitmaps);
  StampSourcePath(icons, iconsBefore, path);
  StampSourcePath(standardIcons, standardBefore, path);
  StampSourcePath(bitmaps, bitmapsBefore, path);
  return true;
}

void CGlyphcrateDoc::LoadFileBatch() {
  if (fileBatch.names.size() == 1) {
    ui_.AddToRecentFileList(fileBatch.folder + fileBatch.names.front());
  }
  if (fileBatch.names.empty()) return;
  if (bitmaps.Count() > 0 || icons.Count() > 0) {
    MessageRequest question;
    question.text = text::kClearQuestion;
    question.buttons = MessageButtons::YesNo;
    question.icon = MessageIcon::Question;
    if (ui_.ShowMessage(question) == MessageAnswer::Yes) {
      DestroyBitmaps();
      DestroyIcons();
    }
  }
  // Appending may move the items, so no pointer into the lists survives the load.
  selected = nullptr;
  ui_.BeginWaitCursor();
  const auto finish = [this] {
    selected = nullptr;
    ui_.UpdateAllViews();
    ui_.EndWaitCursor();
  };
  try {
    // A copy: a hook called below may not pull the names away from under the loop.
    const FileBatch batch = fileBatch;
    // As many files at a time as there are threads are read and decoded together; their
    // handles and items are then made file by file in batch order, as loading them one by
    // one does. A file that cannot be opened ends the batch there, as it always did.
    const size_t window = workerThreadCount();
    for (size_t start = 0; start < batch.names.size(); start += window) {
      std::vector<PreparedFile> prepared(std::min(window, batch.names.size() - start));
      parallelFor(prepared.size(), [&](size_t i) {
        prepared[i] = PrepareFile(batch.folder + batch.names[start + i]);
      });
      for (PreparedFile& file : prepared) {
        const int32_t before = icons.Count() + standardIcons.Count() + bitmaps.Count();
        const bool result = AddPreparedFile(file);
        const int32_t added = icons.Count() + standardIcons.Count() + bitmaps.Count() - before;
        ui_.FileLoaded(file.path, result, added, loadProblem_);
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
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

void CGlyphcrateDoc::OnDeleteAll() {
  DestroyIcons();
  DestroyBitmaps();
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
    case ImageListId::None:
      break;
  }
  return nullptr;
}

const ImageItemList* CGlyphcrateDoc::ListOf(ImageListId id) const {
  return const_cast<CGlyphcrateDoc*>(this)->ListOf(id);
}

std::array<const ImageItemList*, 2> CGlyphcrateDoc::VisibleLists() const {
  const std::optional<DisplayFilter> filter = CurrentFilter();
  if (!filter) return {nullptr, nullptr};
  const FilterSections sections = SectionsOf(*filter);
  return {ListOf(sections.first), ListOf(sections.second)};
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
  const ImageItemList* list = ListOf(IconListOf(*filter));
  return list != nullptr && list->Count() > 0;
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
      {cmd::ID_FILE_SAVE_GROUP, &D::OnSaveSelectedGroup, &D::OnUpdateSelectedIsIcon},
      {cmd::ID_FILE_SAVE_ICONS_GROUPED, &D::OnSaveIconsGrouped, &D::OnUpdateHasVisibleIcons},
      {cmd::ID_FILE_SAVE_ICONS_ONE_FILE, &D::OnSaveIconsToOneFile, &D::OnUpdateHasVisibleIcons},
      {cmd::ID_FILE_SAVE_GROUP_ONE_FILE, &D::OnSaveSelectedGroupToOneFile,
       &D::OnUpdateSelectedIsIcon},
  };
  return table;
}

}  // namespace glyph
