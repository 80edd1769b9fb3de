// Modules read from files: only the headers, the resource directory and the resources' bytes
// are read, and what is read agrees with the same module read from memory. Appended data and
// code sections are never read; a file that shrinks while it is read is refused with a reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/worker_pool.h"
#include "support/process_io.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"
#include "win32/modules/module.h"
#include "win32/modules/sparse_file_image.h"
#include "win32/win_types.h"

namespace glyph::test {
namespace {

constexpr uint16_t kRcData = 10;
constexpr const char* kShrank = "the file shrank while it was read";

std::vector<uint8_t> filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }
ByteView view(const std::vector<uint8_t>& data) { return ByteView(data.data(), data.size()); }

std::vector<PeResource> sample() {
  return {{RT_ICON, uint16_t{1}, 0, filled(3000, 0x11)},
          {RT_ICON, u"Named", 0x409, filled(8, 0x22)},
          {RT_BITMAP, uint16_t{7}, 0, filled(5000, 0x33)},
          {kRcData, uint16_t{2}, 0, filled(16, 0x44)}};
}


// Appends size zero bytes to the file at path, a block at a time.
void appendZeros(const std::string& path, uint64_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  const std::vector<char> block(1 << 20, 0);
  for (uint64_t left = size; left > 0;) {
    const uint64_t n = std::min<uint64_t>(left, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

// The same records, the same reasons, the same bytes.
void expectSameModule(const Module& fromFile, const Module& fromMemory) {
  const ResourceTable& ta = fromFile.resources();
  const ResourceTable& tb = fromMemory.resources();
  ASSERT_EQ(ta.size(), tb.size());
  for (uint32_t i = 0; i < ta.size(); ++i) {
    SCOPED_TRACE(i);
    const ResourceRecord& a = ta.record(i);
    const ResourceRecord& b = tb.record(i);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.name.describe(), b.name.describe());
    EXPECT_EQ(a.language, b.language);
    EXPECT_EQ(a.readable, b.readable);
    ASSERT_EQ(a.payload.size(), b.payload.size());
    EXPECT_TRUE(std::equal(a.payload.data(), a.payload.data() + a.payload.size(), b.payload.data()));
  }
  const auto& p = ta.problems();
  const auto& q = tb.problems();
  ASSERT_EQ(p.size(), q.size());
  for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].message, q[i].message);
}

// Moves the resource section behind a code section of codeBytes (a multiple of 4 KiB), as a
// linker lays out a module with code: .text first in the file and in memory, .rsrc after it.
std::vector<uint8_t> behindCode(const std::vector<PeResource>& resources, uint32_t codeBytes) {
  PeOptions options;
  options.sectionRva = 0x1000 + codeBytes;
  PeLayout layout;
  std::vector<uint8_t> file = buildPe(resources, options, &layout);
  const size_t rsrc = layout.sectionTable;
  const size_t text = rsrc + 40;
  const uint32_t rsrcAt = get32(file, rsrc + 20);
  put32(file, rsrc + 20, rsrcAt + codeBytes);  // PointerToRawData
  std::copy_n(".text", 5, file.begin() + static_cast<std::ptrdiff_t>(text));
  put32(file, text + 8, codeBytes);       // VirtualSize
  put32(file, text + 12, 0x1000);         // VirtualAddress
  put32(file, text + 16, codeBytes);      // SizeOfRawData
  put32(file, text + 20, rsrcAt);         // PointerToRawData
  put16(file, layout.fileHeader + 2, 2);  // NumberOfSections
  file.insert(file.begin() + rsrcAt, codeBytes, 0xCC);
  return file;
}

class ModuleFileReadTest : public testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(ModuleFileReadTest, ImageReadsEachRangeOnceAndOnlyWhatIsAsked) {
  std::vector<uint8_t> bytes(70000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  auto image = SparseFileImage::open(dir_.write("f.bin", bytes));
  ASSERT_TRUE(image) << image.error().message;
  EXPECT_EQ(image->size(), bytes.size());
  ASSERT_TRUE(image->read(100, 50));
  ASSERT_TRUE(image->read(120, 100));  // overlaps the first: 70 new bytes
  ASSERT_TRUE(image->read(0, 10));
  ASSERT_TRUE(image->read(10, 90));       // fills the gap and joins both neighbours
  ASSERT_TRUE(image->read(0, 220));       // all read before
  ASSERT_TRUE(image->read(69000, 5000));  // cut at the end of the file
  ASSERT_TRUE(image->read(80000, 10));    // past the end: nothing
  EXPECT_EQ(image->bytesRead(), 220u + 1000u);
  const ByteView v = image->view();
  EXPECT_TRUE(std::equal(v.data(), v.data() + 220, bytes.data()));
  EXPECT_TRUE(std::equal(v.data() + 69000, v.data() + 70000, bytes.data() + 69000));
  EXPECT_EQ(v.data()[30000], 0) << "a byte never asked for is never read";
  ASSERT_TRUE(image->read(v.clamp(30000, 4)));
  EXPECT_EQ(v.data()[30000], bytes[30000]);
  EXPECT_EQ(image->bytesRead(), 1224u);
}

// A large range (a big module's resource section) is read in pieces side by side: byte for
// byte what one read gives, on any number of threads, and a file that has shrunk under
// the pieces is refused whichever piece finds it.
TEST_F(ModuleFileReadTest, ALargeRangeIsReadInPiecesAsOneReadGivesIt) {
  const size_t size = (size_t{6} << 20) + 12345;
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 4096);
  const std::string path = dir_.write("large.bin", bytes);
  for (const size_t threads : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(threads);
    setWorkerThreadCount(threads);
    auto image = SparseFileImage::open(path);
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->read(10, size - 20));
    EXPECT_EQ(image->bytesRead(), size - 20);
    const ByteView v = image->view();
    EXPECT_TRUE(std::equal(v.data() + 10, v.data() + size - 10, bytes.data() + 10));
    EXPECT_EQ(v.data()[size - 5], 0) << "past the range, never read";

    auto shrunk = SparseFileImage::open(path);
    ASSERT_TRUE(shrunk);
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>((size_t{5} << 19))), 0);  // inside piece 3
    const Status refused = shrunk->read(0, size);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, kShrank);
    dir_.write("large.bin", bytes);
  }
  setWorkerThreadCount(defaultWorkerThreadCount());
}

TEST_F(ModuleFileReadTest, FilesThatCannotBeReadGiveTheirReasons) {
  EXPECT_EQ(SparseFileImage::open(dir_.write("empty", {})).error().message, "empty file");
  EXPECT_EQ(SparseFileImage::open(dir_.path().string()).error().message, "is a folder");

  const std::string path = dir_.write("shrinks", filled(10000, 1));
  auto image = SparseFileImage::open(path);
  ASSERT_TRUE(image);
  ASSERT_EQ(::truncate(path.c_str(), 6000), 0);
  ASSERT_TRUE(image->read(0, 6000));
  const Status cut = image->read(5000, 2000);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().message, kShrank);
}

// A module with a large appended overlay, or with its resources' bytes in a section of their
// own, or behind a large code section, lists what it lists from memory; the appended data and
// the code are never read.
TEST_F(ModuleFileReadTest, OnlyHeadersDirectoryAndResourceBytesAreRead) {
  constexpr uint64_t kOverlay = uint64_t{64} << 20;
  constexpr uint32_t kCode = 8u << 20;
  PeOptions ownSection;
  ownSection.payloadsInOwnSection = true;
  PeOptions pe64;
  pe64.is64 = true;
  struct Case {
    const char* name;
    std::vector<uint8_t> module;
    uint64_t overlay;
  };
  const std::vector<Case> cases = {
      {"appended data", buildPe(sample()), kOverlay},
      {"PE32+ with appended data", buildPe(sample(), pe64), kOverlay},
      {"payloads in a section of their own", buildPe(sample(), ownSection), 0},
      {"resources behind a code section", behindCode(sample(), kCode), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.write("module.dll", c.module);
    appendZeros(path, c.overlay);
    const uint64_t before = processReadBytes();
    auto fromFile = Module::open(path);
    const uint64_t read = processReadBytes() - before;
    ASSERT_TRUE(fromFile) << fromFile.error().message;
    auto fromMemory = Module::fromBytes(view(c.module));
    ASSERT_TRUE(fromMemory);
    expectSameModule(*fromFile, *fromMemory);
    EXPECT_EQ(fromFile->resources().size(), sample().size());
    EXPECT_EQ(fromFile->fileSize(), c.module.size() + c.overlay);
    // The headers' page, the tree and the payloads: far less than the file.
    EXPECT_LE(fromFile->bytesRead(), 4096u + 9000u);
    EXPECT_LE(read, 64u * 1024) << "the process read " << read << " bytes";
    EXPECT_EQ(fromMemory->bytesRead(), 0u);
  }
}

// Headers broken one field at a time give the same reason from a file as from memory: the
// ranges read for the headers hold every byte their readers look at.
TEST_F(ModuleFileReadTest, BrokenHeadersGiveTheSameReasonsAsFromMemory) {
  PeLayout layout;
  const std::vector<uint8_t> sound = buildPe(sample(), {}, &layout);
  struct Case {
    const char* name;
    size_t at;
    uint32_t value;
    bool word;
  };
  const std::vector<Case> cases = {
      {"e_lfanew past the end", 0x3C, 0x100000, false},
      {"e_lfanew just before the end", 0x3C, static_cast<uint32_t>(sound.size() - 2), false},
      {"many sections", layout.fileHeader + 2, 0xFFFF, true},
      {"a long optional header", layout.fileHeader + 16, 0xFFF0, true},
      {"a short optional header", layout.fileHeader + 16, 2, true},
      {"no optional header", layout.fileHeader + 16, 0, true},
      {"resources in no section", layout.resourceDirectoryEntry, 0x90000, false},
      {"NE signature", layout.peHeader, 0x454E, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> broken = sound;
    if (c.word) {
      put16(broken, c.at, static_cast<uint16_t>(c.value));
    } else {
      put32(broken, c.at, c.value);
    }
    auto fromFile = Module::open(dir_.write("broken.dll", broken));
    auto fromMemory = Module::fromBytes(view(broken));
    ASSERT_EQ(fromFile.ok(), fromMemory.ok());
    if (fromFile) {
      expectSameModule(*fromFile, *fromMemory);
    } else {
      EXPECT_EQ(fromFile.error().message, fromMemory.error().message);
    }
  }
}

// A file that shrinks after its headers were read: the module is refused with the reason,
// and a resource asked for after the file shrank is refused the same way.
TEST_F(ModuleFileReadTest, AFileThatShrinksWhileItIsReadIsRefused) {
  PeOptions options;
  options.payloadsInOwnSection = true;  // the tree's section holds no payload
  PeLayout layout;
  const std::vector<uint8_t> module = buildPe(sample(), options, &layout);
  const std::string path = dir_.write("shrinks.dll", module);

  auto image = SparseFileImage::open(path);
  ASSERT_TRUE(image);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(layout.resourceBase + 8)), 0);
  auto refused = Module::openDirectory(std::move(*image));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, kShrank);

  dir_.write("shrinks.dll", module);
  auto opened = SparseFileImage::open(path);
  ASSERT_TRUE(opened);
  auto directory = Module::openDirectory(std::move(*opened));
  ASSERT_TRUE(directory) << directory.error().message;
  const ResourceRecord* bitmap = directory->resources().find(RT_BITMAP, ResourceName::Number(7));
  ASSERT_NE(bitmap, nullptr);
  const size_t firstPayload = *std::min_element(layout.payloads.begin(), layout.payloads.end());
  // The first page (the headers and the tree) and nothing more, though the file is longer.
  EXPECT_GT(module.size(), 8192u);
  EXPECT_EQ(directory->bytesRead(), 4096u);
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(firstPayload)), 0);
  const Status late = directory->readResource(*bitmap);
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().message, kShrank);
}

}  // namespace
}  // namespace glyph::test
