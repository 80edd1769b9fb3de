// The icon, bitmap and PNG file readers over one file that holds the input, then the writers and
// conversions on whatever they made, with the depths that the file recorded. The input is
// also taken apart as an animated cursor, whose frames go through the icon file reader and
// which must write back into a file that reads the same. Every handle
// is released, and none may be left behind. The pictures of one input share a small pixel
// budget, so that a bomb is refused from its headers instead of decoded.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/images/ani_file_decoder.h"
#include "formats/images/ani_file_encoder.h"
#include "win32/files/file_error.h"
#include "win32/images/image_handles.h"
#include "sources/ani_file_reader.h"
#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "sources/load_budget.h"
#include "sources/png_file_reader.h"
#include "writers/ani_file_writer.h"
#include "writers/conversions.h"
#include "writers/icon_set.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "fuzz_setup.h"

namespace {

using namespace glyph;

// Memory-backed when the system has it: the writers sync every file they finish, and on a
// disk that sync, not the code under test, would set the pace.
std::filesystem::path workParent() {
  std::error_code ignored;
  if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// One folder for the process, removed when it ends: the input file and what the writers make.
class WorkFolder {
 public:
  WorkFolder() {
    std::string pattern = (workParent() / "file-readers-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& workFolder() {
  static const WorkFolder folder;
  return folder.path();
}

std::string writeInput(const uint8_t* data, size_t size, const char* name = "input") {
  const std::string path = (workFolder() / name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
  return path;
}

void readIcons(const std::string& path) {
  ImageItemList icons;
  ImageItemList standard;
  ImageItemList cursors;
  std::string why;
  bool appended = false;
  LoadBudget budget(fuzz::kPixelBytesPerInput);
  try {
    appended = ReadIconFile(path, icons, standard, &why, &budget, nullptr, nullptr, &cursors);
  } catch (const FileOpenError&) {
    std::abort();  // the file was just written: it must open
  }
  if (!appended && why.empty()) std::abort();  // a refusal always says why
  const std::string output = (workFolder() / "out.ico").string();
  // A few of them through the writers: hostile entries record any depth and size.
  ImageItemList some;
  for (int32_t i = 0; i < icons.Count() && i < 4; ++i) {
    const ImageItem& item = icons.At(i);
    WriteImageFile(item, output);
    IsBitmapCompatible(item);
    some.Append(item);
  }
  WriteMultiIconFile(some, output);
  // A cursor file's images through the cursor file writers.
  ImageItemList someCursors;
  for (int32_t i = 0; i < cursors.Count() && i < 4; ++i) {
    WriteImageFile(cursors.At(i), (workFolder() / "out.cur").string());
    someCursors.Append(cursors.At(i));
  }
  WriteMultiIconFile(someCursors, (workFolder() / "out.cur").string());
  for (const ImageItem& item : cursors) {
    if (!DestroyIcon(item.handle)) std::abort();
  }
  if (icons.Count() > 0) {
    ImageItem converted = icons.At(0);
    if (IconToBitmap(converted)) {
      BitmapToIcon(converted);  // back to an icon, or still the bitmap when that fails
      if (converted.kind == ImageKind::Icon) DestroyIcon(converted.handle);
      else DeleteObject(converted.handle);
    }
  }
  for (const ImageItem& item : icons) {
    if (!DestroyIcon(item.handle)) std::abort();
  }
}

void readBitmap(const std::string& path) {
  ImageItem item;
  bool loaded = false;
  std::string why;
  LoadBudget budget(fuzz::kPixelBytesPerInput);
  try {
    loaded = ReadBitmapFile(path, item, &why, &budget);
  } catch (const FileOpenError&) {
    std::abort();
  }
  if (!loaded) {
    if (item.handle != 0 || why.empty()) std::abort();  // a refusal always says why
    return;
  }
  WriteImageFile(item, (workFolder() / "out.bmp").string());
  if (BitmapToIcon(item)) {
    WriteImageFile(item, (workFolder() / "out.ico").string());
    DestroyIcon(item.handle);
  } else if (!DeleteObject(item.handle)) {
    std::abort();
  }
}

// The file as a PNG image: a bitmap with alpha, turned into a small icon set and into an icon.
void readPng(const std::string& path) {
  ImageItem item;
  bool loaded = false;
  std::string why;
  LoadBudget budget(fuzz::kPixelBytesPerInput);
  try {
    loaded = ReadPngFile(path, item, &why, &budget);
  } catch (const FileOpenError&) {
    std::abort();
  }
  if (!loaded) {
    if (item.handle != 0 || why.empty()) std::abort();  // a refusal always says why
    return;
  }
  const uint32_t sides[] = {16, 48};
  for (const ImageItem& made : MakeIconSet(item, sides, 0)) {
    if (!DestroyIcon(made.handle)) std::abort();
  }
  if (BitmapToIcon(item)) {
    WriteImageFile(item, (workFolder() / "out.ico").string());
    DestroyIcon(item.handle);
  } else if (!DeleteObject(item.handle)) {
    std::abort();
  }
}

// The input as an animated cursor. A refusal says why; what is read writes back into a file
// that reads as the same animation, and its first frames are read as icon files.
void readAnimation(const uint8_t* data, size_t size) {
  auto animation = decodeAniFile(ByteView(data, size));
  if (!animation) {
    if (animation.error().message.empty()) std::abort();
    return;
  }
  auto written = encodeAniFile(*animation);
  if (!written) {
    if (written.error().code == ErrorCode::OutOfMemory) return;
    std::fprintf(stderr, "an animation that was read cannot be written: %s\n",
                 written.error().message.c_str());
    std::abort();
  }
  auto again = decodeAniFile(ByteView(written->data(), written->size()));
  if (!again || again->steps != animation->steps || again->frames.size() != animation->frames.size() ||
      again->title != animation->title || again->author != animation->author ||
      again->header.iDispRate != animation->header.iDispRate) {
    std::abort();
  }
  for (size_t i = 0; i < again->frames.size(); ++i) {
    const ByteView a = animation->frames[i];
    const ByteView b = again->frames[i];
    if (a.size() != b.size() || (a.size() > 0 && std::memcmp(a.data(), b.data(), a.size()) != 0))
      std::abort();
  }
  for (size_t i = 0; i < animation->frames.size() && i < 2; ++i) {
    const ByteView frame = animation->frames[i];
    readIcons(writeInput(frame.data(), frame.size(), "frame.ico"));
  }
  // Read as the program reads an animated cursor, and its group written back.
  ImageItemList cursors;
  std::string why;
  LoadBudget budget(fuzz::kPixelBytesPerInput);
  const bool appended = ReadAniFile(writeInput(data, size, "input.ani"), cursors, &why, &budget);
  if (!appended && why.empty()) std::abort();
  if (appended) WriteAnimatedCursorFile(cursors, (workFolder() / "out.ani").string());
  for (const ImageItem& item : cursors) {
    if (!DestroyIcon(item.handle)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  glyph::fuzz::setUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = writeInput(data, size);
  readIcons(path);
  readBitmap(path);
  readPng(path);
  readAnimation(data, size);
  if (LiveObjectCount() != 0) {
    std::fprintf(stderr, "%zu image objects left behind\n", LiveObjectCount());
    std::abort();
  }
  return 0;
}
