#pragma once
// The files of a batch read and their pictures decoded ahead on all threads, so that a
// batch of many small files keeps every core busy. The document still loads each file in
// batch order and takes from here only what the file would have given.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/file_kind.h"
#include "sources/ani_file_reader.h"
#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "sources/picture_plan.h"
#include "sources/png_file_reader.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// A module's pictures, planned as its load takes them: its icons, its bitmaps, its cursors.
class ModulePicturesPlan final : public PicturePlan {
 public:
  bool PickAhead(uint64_t& room) override {
    return icons.PickAhead(room) && bitmaps.PickAhead(room) && cursors.PickAhead(room);
  }
  void DecodeAhead() override {
    icons.DecodeFirstAhead(firstIconBytes);
    bitmaps.DecodeAhead();
    cursors.DecodeAhead();
  }
  void ForgetAhead() override {
    icons.ForgetAhead();
    bitmaps.ForgetAhead();
    cursors.ForgetAhead();
  }

  ModuleIconsPlan icons;
  ModuleBitmapsPlan bitmaps;
  ModuleIconsPlan cursors;
  // The icons decoded ahead at once hold about this many bytes; the load decodes the rest
  // (see ModuleIconsPlan::DecodeFirstAhead).
  uint64_t firstIconBytes = std::numeric_limits<uint64_t>::max();
};

// One file of a batch, read ahead as its kind is read, its pictures planned and decoded ahead.
struct FileReadAhead {
  FileReadAhead() = default;
  FileReadAhead(const FileReadAhead&) = delete;
  FileReadAhead& operator=(const FileReadAhead&) = delete;
  // Releases the module unless it was taken.
  ~FileReadAhead();

  // What LoadModule gave for the file, handed over to the caller, who then releases it.
  Result<HMODULE> Take();

  // The kind the file was read as (told once: a module's first bytes are looked at for a PNG).
  FileKind kind = FileKind::Module;

  // A module: loaded, and the plan of its pictures.
  std::optional<Result<HMODULE>> loaded;
  ModulePicturesPlan module;
  // An icon or cursor file, an animated cursor file, a bitmap file or a PNG file.
  IconFilePlan iconFile;
  AniFilePlan aniFile;
  BitmapFilePlan bitmapFile;
  PngFilePlan pngFile;
  // Whichever of the plans above the file's kind reads; null when there is none.
  PicturePlan* pictures = nullptr;
};

// The sizes of the files at paths (0 where unknown), found side by side; none when there is
// one thread, which reads no file ahead.
std::vector<uint64_t> ReadAheadFileSizes(const std::vector<std::string>& paths);

// The end of the window of files from start that is read ahead at once, given their sizes:
// one file for each thread or, for small files, up to sixteen, while the files hold no more
// than 256 MiB together (at least one file, and no more when there is one thread).
size_t ReadAheadWindowEnd(const std::vector<uint64_t>& sizes, size_t start);

// Whether a file of size bytes (as ReadAheadFileSizes gave it) is a small one, of which a
// window holds several for each thread.
bool IsSmallReadAheadFile(uint64_t size);

// Whether the files from start to end are worth reading side by side: bytes enough to read
// (sizes as ReadAheadFileSizes gave them).
bool ReadAheadPays(const std::vector<uint64_t>& sizes, size_t start, size_t end);

// About how much of the workers' heaps each thread will fill with the files of a batch of
// these sizes (and their pictures) when they are read ahead: the small files' bytes twice
// over, shared by the threads.
uint64_t WorkerHeapBytes(const std::vector<uint64_t>& sizes);

// For each path, the file read ahead and its pictures decoded ahead; null where reading
// ahead failed. The files are read side by side when sideBySide, else on this thread; the
// pictures are decoded side by side when there are pixels enough. The pictures decoded
// ahead take no more than room bytes in all, handed out in the order of paths: once a
// file's pictures do not all fit, or a file could not be read ahead, the files after it get
// none, so that what is held ahead is what the load in order would take next. roomLeft,
// when given, receives the room that is left once the load in order has taken everything
// planned: 0 when anything did not fit or could not be read ahead. workerHeapBytes is what
// WorkerHeapBytes gave for the whole batch: the heaps of the workers that read are grown to
// it first (see prepareWorkerHeap). Of a module's icons, those past the first
// firstIconBytes are left for the load to decode (ModulePicturesPlan::firstIconBytes).
std::vector<std::unique_ptr<FileReadAhead>> ReadFilesAhead(
    const std::vector<std::string>& paths, uint64_t room, bool sideBySide = true,
    uint64_t* roomLeft = nullptr, uint64_t workerHeapBytes = 0,
    uint64_t firstIconBytes = std::numeric_limits<uint64_t>::max());

}  // namespace glyph
