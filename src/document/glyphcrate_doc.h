#pragma once
// The one document: every extracted picture in four lists, the selection, the last open
// request and the batch save dialog's values, with the commands that fill, save, convert and
// clear it. It reaches the user only through DocumentUi.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "document/display_filter.h"
#include "document/document_ui.h"
#include "document/file_batch.h"
#include "document/save_images_dlg.h"
#include "model/image_item_list.h"
#include "sources/load_budget.h"
#include "writers/icon_file_options.h"
#include "writers/output_format.h"
#include "writers/output_size.h"
#include "win32/files/free_space.h"
#include "writers/space_check.h"
#include "commands/command_target.h"

namespace glyph {

class SaveTally;
class SaveReports;
struct WriteResult;
struct FileReadAhead;
class BatchFileNamer;

class CGlyphcrateDoc : public CommandMap<CGlyphcrateDoc> {
 public:
  explicit CGlyphcrateDoc(DocumentUi& ui);
  // Releases every handle once.
  ~CGlyphcrateDoc() override;
  CGlyphcrateDoc(const CGlyphcrateDoc&) = delete;
  CGlyphcrateDoc& operator=(const CGlyphcrateDoc&) = delete;

  // --- State, read and changed directly by the view and the commands -------------------
  // An element of icons, standardIcons, bitmaps or cursors, or null. Does not own.
  ImageItem* selected = nullptr;
  ImageItemList icons;          // owns its icon handles
  ImageItemList standardIcons;  // copies sharing handles with icons; owns none
  ImageItemList bitmaps;        // owns its bitmap handles
  ImageItemList cursors;        // owns its icon handles
  FileBatch fileBatch;
  std::unique_ptr<CSaveImagesDlg> saveDialog;
  // How the save commands write icon files (large images as PNG or not).
  IconFileOptions iconFileOptions;
  // The room left in a folder; a save that cannot fit there is refused before it begins.
  FreeSpaceProbe freeSpace = FreeBytesIn;
  // The decoded bytes that the pictures of one open may hold together (all the files of one
  // batch); a picture that would pass it is skipped. A quarter of the machine's memory.
  uint64_t pixelBudgetBytes = DefaultPixelBudgetBytes();

  // --- Framework overrides ---------------------------------------------------------------
  bool OnNewDocument() { return true; }
  // A recent file or the command line. Tells the user and returns false when the file cannot
  // be opened for reading; otherwise loads it as a batch of one and returns true. The caller
  // (the framework) then sets the path name and the recent-file list itself.
  bool OnOpenDocument(const std::string& path);
  // Records the path, shows its file name in the caption and, when addToRecent, puts it at
  // the head of the recent-file list.
  void SetPathName(const std::string& path, bool addToRecent = true);
  const std::string& GetPathName() const { return pathName_; }

  // --- Loading ---------------------------------------------------------------------------
  // By extension (text after the last '.' of the whole path, case-sensitive): bmp/BMP/dib/DIB
  // bitmap files, ico/ICO icon files, cur/CUR cursor files (their images into cursors),
  // anything else a module (its cursors into cursors too). False only when a module cannot
  // be loaded. Raises FileOpenError when a picture file cannot be opened. The pictures count
  // against budget, or against one of pixelBudgetBytes for this file alone.
  // What was read ahead for the file (in a batch) is taken from ahead when given.
  bool LoadFile(const std::string& path, LoadBudget* budget = nullptr, FileReadAhead* ahead = nullptr);
  // Loads fileBatch, offering once to clear what is loaded. A FileOpenError ends the batch at
  // that file and leaves this function after the selection is cleared, the views are updated
  // and the busy cursor is removed, unless the UI's GoOnAfterOpenError takes it. Memory that
  // runs out fails the file it ran out in alone. When files gave no picture or pictures were
  // left out, says which and why, in one message after the batch.
  void LoadFileBatch();
  // What the last batch took and left out.
  const LoadBudget& LastLoad() const { return lastLoad_; }
  void DestroyIcons();
  void DestroyBitmaps();
  void DestroyCursors();
  void OnDeleteAll();

  // --- What the active view's filter shows -----------------------------------------------
  std::optional<DisplayFilter> CurrentFilter() const { return ui_.ActiveViewFilter(); }
  ImageItemList* ListOf(ImageListId id);
  const ImageItemList* ListOf(ImageListId id) const;
  // The lists of the filter's two sections; null where a section is empty or no view is active.
  std::array<const ImageItemList*, 3> VisibleLists() const;
  int32_t VisibleCount() const;
  int32_t MaxVisibleWidth() const;
  bool HasVisibleIcons() const;
  void OnUpdateHasVisibleItems(CmdUI& cmdUI);

  // --- Opening ---------------------------------------------------------------------------
  void OnFileOpen();
  void OpenFilesWithDialog(const std::optional<std::string>& initialFolder);
  void OnOpenShell32();
  // The dropped paths in drop order; folders (and paths that cannot be examined) are skipped.
  void LoadDroppedFiles(const std::vector<std::string>& paths);

  // --- Saving ----------------------------------------------------------------------------
  void OnSaveSelected();
  void OnSaveAll();
  void OnSaveSelectedGroup();
  void OnSaveIconsToOneFile();
  void OnSaveSelectedGroupToOneFile();
  void OnSaveIconsGrouped();
  // Asks for a name and writes list into one icon (or, for cursors, cursor) file; false when
  // the dialog was cancelled.
  bool SaveIconListAs(const ImageItemList& list);
  // Writes list into the icon (or cursor) file at path, with the busy cursor, and reports a
  // failure.
  void SaveIconListTo(const ImageItemList& list, const std::string& path);
  // Writes an icon set of sides from every picture shown into the icon file at path.
  void SaveIconSetsTo(std::span<const uint32_t> sides, const std::string& path);
  // The first unbroken run in icons (in cursors, for a cursor) of the selected picture's group
  // number, as copies.
  ImageItemList CollectSelectedGroup() const;
  void OnUpdateSaveSelected(CmdUI& cmdUI);
  void OnUpdateSelectedIsIcon(CmdUI& cmdUI);
  // An icon or a cursor: a picture of a group.
  void OnUpdateSelectedHasGroup(CmdUI& cmdUI);
  void OnUpdateHasVisibleIcons(CmdUI& cmdUI);
  // Icons shown, or, where the dialog offers icon sets, any picture shown.

  // --- Conversions -----------------------------------------------------------------------
  void OnConvertSelectedBitmap();
  void OnConvertAllBitmaps();
  void OnConvertSelectedIcon();
  void OnUpdateSelectedIsBitmap(CmdUI& cmdUI);
  void OnUpdateConvertAllBitmaps(CmdUI& cmdUI);
  // OnUpdateSelectedIsIcon serves ID_EDIT_ICON_TO_BITMAP as well.

  // --- Commands --------------------------------------------------------------------------
  // Every command the document takes, in table order; the always-enabled ones have no
  // enabling handler.
  static std::span<const CommandEntry<CGlyphcrateDoc>> CommandTable();

 private:
  // Runs an opening path and shows a picture file that cannot be opened to the user.
  template <class Fn>
  void RunLoad(Fn&& load);
  void ReportOpenError(const std::string& path, const std::string& reason);
  // The batch save dialog, its format offered only to a command that writes one file per
  // picture. True when it ended with OK.
  bool RunBatchDialog(bool onePerPicture);
  void WriteOne(const ImageItem& item, const std::string& path, OutputFormat format, SaveTally& tally);
  // The files of a batch, one per picture, named in order, in the format of the batch dialog.
  std::vector<std::string> NumberedPaths(const ImageItemList& items, BatchFileNamer& names) const;
  // Writes items[i] to paths[i], in the format of the batch dialog; PNG files are encoded
  // side by side and written in order. Stops once the disk is full.
  void WriteNumberedList(const ImageItemList& items, const std::vector<std::string>& paths, SaveTally& tally);
  // The batch of one file per picture that save-all and save-group write: planned, checked
  // for room, written.
  void SaveNumberedBatch(const ImageItemList& items, SaveTally& tally);
  // False, with the reason in tally, when the files planned cannot fit where they go; then
  // nothing is written.
  bool RoomFor(const std::vector<PlannedFile>& files, SaveTally& tally) const;
  void WriteIconList(const ImageItemList& list, const std::string& path, SaveTally& tally);
  // One group's file: an animated cursor's group as an animated cursor file, any other as
  // WriteIconList writes it. GroupFileBytes: its size beforehand.
  void WriteGroup(const ImageItemList& group, const std::string& path, SaveTally& tally);
  Result<OutputBytes> GroupFileBytes(const ImageItemList& group) const;
  // Tells the tally and the user of one file written, or, within WriteBatch, queues it.
  void NoteWritten(const std::string& path, const WriteResult& result, SaveTally& tally);
  // Runs write, whose replacements of existing files are flushed together and renamed in
  // order at its end; every file is reported once it is in place.
  template <class Write>
  void WriteBatch(SaveTally& tally, Write write);
  // After a save command: tells the user when it wrote fewer files than it should.
  void ReportSave(const SaveTally& tally);
  // Removes the converted icon's records from icons and standardIcons, then releases it.
  void DropIconRecords(HICON icon);

  // Icons, standard icons, bitmaps and cursors of the module at path, stamped with path; false, with
  // the reason in loadProblem_, when it is no module.
  bool ReadModule(const std::string& path, LoadBudget& pixels, FileReadAhead* ahead = nullptr);

  DocumentUi& ui_;
  std::string pathName_;
  // Why the last LoadFile failed or read nothing, for the FileLoaded hook; empty otherwise.
  std::string loadProblem_;
  // The last module read from another file in its place, and that file: the caption names
  // the file actually read.
  std::pair<std::string, std::string> readInstead_;
  LoadBudget lastLoad_{0};
  // The reports of the batch save under way, if any.
  SaveReports* batchReports_ = nullptr;
  // A write of the save under way found the disk full: the files after it are not tried.
  bool spaceRanOut_ = false;
  // After a batch: tells the user, in one message, of the files that gave no picture and of
  // what it left out, if anything.
  void ReportLoad(const LoadBudget& budget, msg::NothingLoaded nothing);
};

}  // namespace glyph
