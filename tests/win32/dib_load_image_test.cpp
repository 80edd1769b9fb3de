/*
 * Checks that LoadImageA turns bitmap files and the bitmap resources of a module into handles, and
 * that it answers 0 to requests it does not serve. A loaded picture is looked up with FindBitmap
 * and compared field by field with what decodeBitmapFile makes of the same file bytes, so no
 * expected pixels are written out here. The refusal cases start from a request that works, or
 * nearly so, and change one thing. A test that gets a handle gives it back with DeleteObject.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "formats/bytes/limits.h"
#include "formats/images/dib_decoder.h"
#include "win32/images/image_handles.h"
#include "support/dib_fixture.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/temp_dir.h"

namespace glyph {
namespace {

using test::ModuleHandle;
using test::TempDir;

class LoadImageTest : public test::ModuleTest {};

std::string corpusFile(const std::string& name) {
  return (test::sharedCorpus() / "bmpsuite" / name).string();
}

Dib decodedFile(const std::string& path) {
  const std::vector<uint8_t> bytes = test::readFile(path);
  auto dib = decodeBitmapFile(ByteView(bytes.data(), bytes.size()));
  EXPECT_TRUE(dib.ok()) << path;
  // EXPECT_TRUE only records a failure and runs on, so value() may be taken only when ok() holds;
  // an empty Dib stands in otherwise and the caller can continue.
  return dib.ok() ? std::move(dib).value() : Dib{};
}

void expectSameDib(HBITMAP handle, const Dib& expected) {
  const Dib* dib = FindBitmap(handle);
  // The ASSERT guards the dereferences below, but it leaves only this helper: the calling test
  // goes on to its next statement.
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib->width, expected.width);
  EXPECT_EQ(dib->height, expected.height);
  EXPECT_EQ(dib->bitCount, expected.bitCount);
  EXPECT_EQ(dib->palette, expected.palette);
  EXPECT_EQ(dib->masks, expected.masks);
  EXPECT_EQ(dib->bits, expected.bits);
}

HBITMAP loadFile(const std::string& path) {
  // Width and height of 0 ask for the picture at its own size; a real size such as 16 by 16 is
  // refused, as a case below shows.
  return LoadImageA(nullptr, ResourceName::Text(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
}

TEST_F(LoadImageTest, LoadsBitmapFiles) {
  GLYPHCRATE_NEEDS_CORPUS();
  TempDir dir;
  // The negative height marks rows stored top-down. Two 24-bit pixels take 6 bytes and each row is
  // padded to a multiple of 4, so a row has 8 bytes and the picture 16.
  const test::DibSpec form{.width = 2,
                           .height = -2,
                           .bitCount = 24,
                           .pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}};
  const std::string path = dir.write("tiny.bmp", test::bitmapFile(form));
  for (const std::string& file : {path, corpusFile("g/pal8.bmp"), corpusFile("g/pal4rle.bmp")}) {
    SCOPED_TRACE(file);
    const HBITMAP handle = loadFile(file);
    ASSERT_NE(handle, 0u);
    expectSameDib(handle, decodedFile(file));
    EXPECT_TRUE(DeleteObject(handle));
    // The handle is dead after the first call, so deleting it again must report failure.
    EXPECT_FALSE(DeleteObject(handle));
  }
}

TEST_F(LoadImageTest, RefusesWhatItCannotLoad) {
  GLYPHCRATE_NEEDS_CORPUS();
  TempDir dir;
  const std::string good = corpusFile("g/pal1.bmp");
  const std::string broken = corpusFile("b/shortfile.bmp");
  const std::string empty = dir.write("empty.bmp", {});
  const std::string fifo = dir.file("fifo.bmp");  // opening it for reading must not wait
  // Nothing opens the writing end, so a plain blocking open would hang the test here instead of
  // failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    HBITMAP handle;
  };
  // The loads all run while this array is being filled, before the loop checks one of them. The
  // cases for type, size, module and flags use the intact file, so the changed argument is what
  // they test.
  const Case cases[] = {
      {"missing file", loadFile(dir.file("missing.bmp"))},
      {"a folder", loadFile(dir.path().string())},
      {"a fifo", loadFile(fifo)},
      {"empty path", loadFile("")},
      {"empty file", loadFile(empty)},
      {"truncated bitmap", loadFile(broken)},
      {"a number as the path",
       LoadImageA(nullptr, ResourceName::Number(1), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)},
      {"icon type", LoadImageA(nullptr, ResourceName::Text(good), 1, 0, 0, LR_LOADFROMFILE)},
      {"a size to scale to",
       LoadImageA(nullptr, ResourceName::Text(good), IMAGE_BITMAP, 16, 16, LR_LOADFROMFILE)},
      {"no module without LR_LOADFROMFILE",
       LoadImageA(nullptr, ResourceName::Text(good), IMAGE_BITMAP, 0, 0, 0)},
      {"other flags",
       LoadImageA(nullptr, ResourceName::Text(good), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | 0x2000)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.handle, 0u) << c.name;
}

// A file above the buffer limit is refused before it is read (the file is sparse).
TEST_F(LoadImageTest, RefusesFilesAboveTheBufferLimit) {
  TempDir dir;
  const test::DibSpec form{.bitCount = 24, .pixels = {1, 2, 3, 0}};
  const std::string path = dir.write("big.bmp", test::bitmapFile(form));
  // Loading the file at its normal length first shows that the bitmap is valid, so the later
  // refusal can only come from the added length.
  const HBITMAP small = loadFile(path);
  ASSERT_NE(small, 0u);
  EXPECT_TRUE(DeleteObject(small));
  // Growing a file this way keeps its first bytes and adds zeros, so the header still describes
  // the same small picture. The new length is one byte above the limit, the smallest that must be
  // refused.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(limits::kMaxBufferBytes + 1)), 0);
  EXPECT_EQ(loadFile(path), 0u);
}

TEST_F(LoadImageTest, LoadsModuleBitmapResources) {
  GLYPHCRATE_NEEDS_CORPUS();
  const std::string pal8 = corpusFile("g/pal8.bmp");
  const std::string rgb16 = corpusFile("g/rgb16-565.bmp");
  // Four rows of 4 * 3 = 12 bytes need 48 bytes of pixels, and only 3 are given.
  const test::DibSpec broken{.width = 4, .height = 4, .bitCount = 24, .pixels = {1, 2, 3}};
  for (test::ModuleArch arch : {test::ModuleArch::x86, test::ModuleArch::x64}) {
    SCOPED_TRACE(arch == test::ModuleArch::x86 ? "32-bit module" : "64-bit module");
    TempDir dir;
    test::ModuleBuilder builder(arch);
    builder.bitmapFile(ResourceName::Number(1), test::readFile(pal8))
        .bitmapFile(ResourceName::Text("SIXTEEN"), test::readFile(rgb16))
        .packedBitmap(ResourceName::Number(3), test::packedDib(broken));
    ModuleHandle module(LoadLibraryA(builder.build(dir)));
    ASSERT_TRUE(module);

    const HBITMAP byNumber = LoadImageA(module.get(), ResourceName::Number(1), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(byNumber, 0u);
    expectSameDib(byNumber, decodedFile(pal8));
    // The resource was stored as "SIXTEEN", so this also checks that names are found whatever
    // their case.
    const HBITMAP byText = LoadImageA(module.get(), ResourceName::Text("sixteen"), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(byText, 0u);
    expectSameDib(byText, decodedFile(rgb16));
    EXPECT_TRUE(DeleteObject(byNumber));
    EXPECT_TRUE(DeleteObject(byText));

    EXPECT_EQ(LoadImageA(module.get(), ResourceName::Number(3), IMAGE_BITMAP, 0, 0, 0), 0u)
        << "truncated pixels";
    EXPECT_EQ(LoadImageA(module.get(), ResourceName::Number(99), IMAGE_BITMAP, 0, 0, 0), 0u)
        << "no such resource";
    // Resource 1 was loaded above, so this refusal and the next come from the flag and from the
    // size, not from the resource.
    EXPECT_EQ(LoadImageA(module.get(), ResourceName::Number(1), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), 0u)
        << "a module with LR_LOADFROMFILE";
    EXPECT_EQ(LoadImageA(module.get(), ResourceName::Number(1), IMAGE_BITMAP, 32, 32, 0), 0u) << "a size";
  }
}

}  // namespace
}  // namespace glyph
