// Memory that runs out on the way: this program replaces the global operator new with one
// that refuses, when armed, every request of at least a given size. A load then loses only
// the pictures that did not fit and says so; a save fails only the file it was writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <sstream>
#include <string>
#include <vector>

#include "document/doc_fixtures.h"
#include "document/doc_test_base.h"
#include "document/document_texts.h"
#include "formats/bytes/checked_alloc.h"
#include "model/icon_from_bits.h"
#include "sources/icon_file_reader.h"
#include "support/dib_fixture.h"
#include "support/ico_builder.h"
#include "support/icon_fixtures.h"
#include "support/resource_bombs.h"
#include "win32/images/image_handles.h"

namespace {

std::atomic<size_t> refusedFrom{0};  // 0: every request is served
std::atomic<size_t> refusals{0};

void* allocate(size_t size) {
  const size_t limit = refusedFrom.load();
  if (limit != 0 && size >= limit) {
    ++refusals;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
// Every form is replaced, so that whatever the library allocates is freed by the same hand.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace glyph::test {
namespace {

constexpr size_t kMiB = 1024 * 1024;

// Arms the refusal for the life of the object.
class RefuseAllocations {
 public:
  explicit RefuseAllocations(size_t from) { refusedFrom = from; }
  ~RefuseAllocations() { refusedFrom = 0; }
  RefuseAllocations(const RefuseAllocations&) = delete;
  RefuseAllocations& operator=(const RefuseAllocations&) = delete;
};

class AllocFaults : public DocTest {};

TEST_F(AllocFaults, APictureThatMemoryCannotHoldFailsAloneAndTheLoadSaysSo) {
  dir.write("big.dll", moduleOfSharedBitmaps(rle8Bomb(16384, 16384), 4));
  dir.write("small.ico", IcoFileBytes({16, 32}));
  doc->pixelBudgetBytes = 4096 * kMiB;  // the budget would allow them; memory does not
  {
    RefuseAllocations refuse(64 * kMiB);
    LoadBatch(Folder(), {"small.ico", "big.dll", "small.ico"});
  }
  EXPECT_EQ(doc->bitmaps.Count(), 0);
  EXPECT_EQ(doc->icons.Count(), 4) << "the files before and after the one that ran out still load";
  ASSERT_FALSE(ui.messages.empty());
  // big.dll gave no picture: the message names it, with what ran out as its reason.
  const ShownMessage& told = ui.messages.back();
  EXPECT_EQ(told.text, text::kNothingLoaded + Folder() + "big.dll");
  EXPECT_EQ(told.detail.find("bitmap #1: out of memory"), 0u) << told.detail;
  EXPECT_NE(told.detail.find("bitmap #4: out of memory"), std::string::npos) << told.detail;
}

TEST_F(AllocFaults, ASaveThatMemoryCannotHoldFailsThatFileAloneAndLeavesNothing) {
  doc->icons.Append(MakeIconItem(4096, 4096));  // 48 MiB of colour rows
  doc->icons.Append(MakeIconItem(16, 16));
  const std::string folder = Folder();
  ui.batchDialog = {{folder, "x", false}};
  {
    RefuseAllocations refuse(32 * kMiB);
    doc->OnSaveAll();
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "x1.ico"));
  EXPECT_TRUE(std::filesystem::exists(folder + "x2.ico")) << "the next file is still written";
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".glyphcrate-"), std::string::npos)
        << "a temporary file was left behind";
  }
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().text.find("not enough memory"), std::string::npos) << ui.messages.back().text;
}

// An icon image that memory cannot hold: the reason carries the out-of-memory code and the
// words the loads report, from one decode of the bytes.
TEST_F(AllocFaults, AnIconImageThatMemoryCannotHoldIsOutOfMemoryAfterOneDecode) {
  const std::vector<uint8_t> bits = test::buildIconImage(test::patternedIcon(2048, 2048, 24, 3));  // 12 MiB
  const auto size = static_cast<uint32_t>(bits.size());
  Error error{ErrorCode::Malformed, {}};
  std::string text;
  const size_t refusedBefore = refusals;
  {
    RefuseAllocations refuse(8 * kMiB);
    EXPECT_EQ(IconFromBits(bits.data(), size, &error), 0u);
    EXPECT_EQ(IconFromBits(bits.data(), size, &text), 0u);
  }
  EXPECT_EQ(refusals - refusedBefore, 2u) << "each call decodes the bytes once";
  EXPECT_EQ(error.code, ErrorCode::OutOfMemory);
  EXPECT_EQ(error.message, kOutOfMemoryForPixels);
  EXPECT_EQ(text, kOutOfMemoryForPixels);

  const HICON icon = IconFromBits(bits.data(), size, &error);
  EXPECT_NE(icon, 0u) << "with the memory, the same bytes make an icon";
  EXPECT_TRUE(DestroyIcon(icon));

  // A bitmap that memory cannot hold says so by the same code.
  const std::vector<uint8_t> dib = test::packedDib(
      {.width = 2048, .height = 2048, .bitCount = 24, .pixels = std::vector<uint8_t>(2048 * 6144)});
  RefuseAllocations refuse(8 * kMiB);
  const Result<HBITMAP> bitmap = BitmapFromPackedDib(ByteView(dib.data(), dib.size()));
  ASSERT_FALSE(bitmap);
  EXPECT_EQ(bitmap.error().code, ErrorCode::OutOfMemory);
  EXPECT_EQ(bitmap.error().message, kOutOfMemoryForPixels);
}

// A short stand-in for some bytes (FNV-1a).
template <class Bytes>
uint64_t digest(const Bytes& bytes) {
  uint64_t h = 14695981039346656037ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

// Every icon the file gives, a line each with a digest of its pixels; the handles are released.
std::string iconsOf(const std::string& path) {
  ImageItemList icons, standard;
  std::string why;
  ReadIconFile(path, icons, standard, &why);
  std::ostringstream out;
  out << why << '\n';
  for (const ImageItem& item : icons) {
    out << item.width << 'x' << item.height << '@' << item.bitCount << ' ' << item.origin.indexInGroup;
    if (const IconImage* icon = FindIcon(item.handle)) {
      out << ' ' << digest(icon->mask.bits);
      if (icon->color) out << ' ' << digest(icon->color->bits);
    }
    out << '\n';
    DestroyIcon(item.handle);
  }
  return out.str();
}

// An icon file that memory cannot hold whole is read from the file image by image, and gives
// the same icons, in the same order, with the same pixels.
TEST_F(AllocFaults, AnIconFileThatCannotBeHeldWholeIsReadImageByImageAlike) {
  std::vector<IcoEntry> entries;
  for (uint32_t i = 0; i < 480; ++i) {
    IcoEntry& entry = entries.emplace_back();
    entry.image = buildIconImage(patternedIcon(48, 48, 32, i));
    entry.width = entry.height = 48;
    entry.bitCount = 32;
  }
  entries.push_back(entries.front());  // the first image again, at a new place
  const std::string path = dir.write("many.ico", buildIcoFile(entries));
  ASSERT_GT(std::filesystem::file_size(path), 4 * kMiB);
  const std::string whole = iconsOf(path);
  std::string imageByImage;
  refusals = 0;
  {
    RefuseAllocations refuse(2 * kMiB);  // the file's bytes at once, not one image's
    imageByImage = iconsOf(path);
  }
  EXPECT_GT(refusals.load(), 0u) << "the whole file was held after all";
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 482);
  EXPECT_EQ(imageByImage, whole) << "reading image by image gave other icons";
}

}  // namespace
}  // namespace glyph::test
