#include "document/files_read_ahead.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/worker_pool.h"
#include "document/file_kind.h"

namespace glyph {

FileReadAhead::~FileReadAhead() {
  if (loaded && *loaded) FreeLibrary(**loaded);
}

Result<HMODULE> FileReadAhead::Take() {
  Result<HMODULE> taken = std::move(*loaded);
  loaded.reset();
  return taken;
}

namespace {

constexpr uint64_t kWindowBytes = uint64_t{256} << 20;
constexpr uint64_t kSmallFileBytes = uint64_t{1} << 20;
constexpr size_t kSmallFilesPerThread = 16;
// Small files are read ahead from this many threads up. With two, the one worker reading
// them ahead and the loading thread slow each other down (their page faults and the heap's
// growth take the same locks) more than the worker takes off: a batch of 5,000 small icon
// files took 1.2 times as long as on one thread, and takes as long as on one this way.
constexpr size_t kSmallFilesAheadThreads = 3;
// Files below this size, and their pictures, are held in the heaps of the threads that
// read them; larger buffers come from the pixel memory.
constexpr uint64_t kHeapFileBytes = uint64_t{64} << 10;
// Finding the sizes of fewer files than this, or with fewer threads than this, is left to
// the calling thread: a size is found in a microsecond or two, and with two threads handing
// half of them to the other made a batch of 5,000 small files slower (measured).
constexpr size_t kParallelSizeFiles = 256;
constexpr size_t kParallelSizeThreads = 4;

// Reads the file at path as its kind is read, and plans its pictures; null when it cannot
// be read ahead. The one place that tells the kinds apart: the rest goes through the plan.
std::unique_ptr<FileReadAhead> readAhead(const std::string& path) {
  auto file = std::make_unique<FileReadAhead>();
  file->kind = KindOfFile(path);
  switch (file->kind) {
    case FileKind::Module:
      file->loaded = LoadModule(path, ModuleNamedBy(path));
      if (*file->loaded) {
        file->module.icons = ModuleIconsPlan(**file->loaded);
        file->module.bitmaps = ModuleBitmapsPlan(**file->loaded);
        file->module.cursors = ModuleIconsPlan(**file->loaded, ModuleGroupKind::Cursors);
      }
      file->pictures = &file->module;
      break;
    case FileKind::IconFile:
    case FileKind::CursorFile:
      file->iconFile.Read(path);
      file->pictures = &file->iconFile;
      break;
    case FileKind::AnimatedCursorFile:
      file->aniFile.Read(path);
      file->pictures = &file->aniFile;
      break;
    case FileKind::BitmapFile:
      file->bitmapFile.Read(path);
      file->pictures = &file->bitmapFile;
      break;
    case FileKind::PngFile:
      file->pngFile.Read(path);
      file->pictures = &file->pngFile;
      break;
  }
  return file;
}

}  // namespace

std::vector<uint64_t> ReadAheadFileSizes(const std::vector<std::string>& paths) {
  std::vector<uint64_t> sizes;
  if (workerThreadCount() == 1 || paths.size() < 2) return sizes;
  sizes.resize(paths.size());
  parallelForIf(paths.size() >= kParallelSizeFiles && workerThreadCount() >= kParallelSizeThreads,
                paths.size(), [&](size_t i) {
    std::error_code unknown;
    const uintmax_t size = std::filesystem::file_size(paths[i], unknown);
    sizes[i] = unknown ? 0 : static_cast<uint64_t>(size);
  });
  return sizes;
}

size_t ReadAheadWindowEnd(const std::vector<uint64_t>& sizes, size_t start) {
  const size_t threads = workerThreadCount();
  if (threads == 1 || sizes.size() < 2) return start + 1;
  if (threads < kSmallFilesAheadThreads && start < sizes.size() && IsSmallReadAheadFile(sizes[start])) {
    return start + 1;
  }
  uint64_t bytes = 0;
  size_t end = start;
  while (end < sizes.size() && end - start < threads * kSmallFilesPerThread) {
    const uint64_t fileBytes = sizes[end];
    if (end > start &&
        (bytes + fileBytes > kWindowBytes || (end - start >= threads && !IsSmallReadAheadFile(fileBytes)))) {
      break;
    }
    bytes += fileBytes;
    ++end;
  }
  return end;
}

uint64_t WorkerHeapBytes(const std::vector<uint64_t>& sizes) {
  uint64_t small = 0;
  for (const uint64_t size : sizes) small += size < kHeapFileBytes ? size : 0;
  // Each file's bytes, and about as much again of decoded pixels, shared by the threads.
  return 2 * small / workerThreadCount();
}

bool IsSmallReadAheadFile(uint64_t size) { return size <= kSmallFileBytes; }

bool ReadAheadPays(const std::vector<uint64_t>& sizes, size_t start, size_t end) {
  uint64_t work = 0;
  for (size_t i = start; i < end && i < sizes.size(); ++i) work += sizes[i] + kFileOpenBytes;
  return work >= kParallelReadBytes;
}

std::vector<std::unique_ptr<FileReadAhead>> ReadFilesAhead(const std::vector<std::string>& paths,
                                                           uint64_t room, bool sideBySide,
                                                           uint64_t* roomLeft, uint64_t workerHeapBytes,
                                                           uint64_t firstIconBytes) {
  std::vector<std::unique_ptr<FileReadAhead>> ahead(paths.size());
  // Anything that goes wrong here (a file that cannot be opened, say) only leaves the file
  // to be read in order, as ever, which then reports it.
  parallelForIf(sideBySide, paths.size(), [&](size_t i) {
    try {
      prepareWorkerHeap(workerHeapBytes);
      ahead[i] = readAhead(paths[i]);
    } catch (...) {
    }
  });
  // The room in batch order, as the load in order will spend it. A file not read ahead may
  // still take room when its turn comes, so the files after it get none.
  uint64_t planned = 0;
  for (std::unique_ptr<FileReadAhead>& file : ahead) {
    if (!file) {
      room = 0;
      continue;
    }
    const uint64_t before = room;
    bool allFit = false;
    try {
      allFit = file->pictures->PickAhead(room);
    } catch (...) {
      file->pictures->ForgetAhead();
      room = before;
    }
    planned += before - room;
    if (!allFit) room = 0;
  }
  if (roomLeft != nullptr) *roomLeft = room;
  // Decoded side by side when there are pictures enough to pay for waking the workers; else
  // on this thread, file by file, as each file's own load would (having planned them here,
  // planning them there again would be work for nothing).
  parallelForIf(planned >= kParallelDecodePixels * 4, ahead.size(), [&](size_t i) {
    if (!ahead[i]) return;
    ahead[i]->module.firstIconBytes = firstIconBytes;
    try {
      ahead[i]->pictures->DecodeAhead();
    } catch (...) {
      ahead[i]->pictures->ForgetAhead();
    }
  });
  return ahead;
}

}  // namespace glyph
