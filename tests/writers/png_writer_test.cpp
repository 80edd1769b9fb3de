// Pictures of real modules, icon files and bitmap files written as PNG, and read back by
// independent decoders: the same pixels as the picture they came from. Icon files with
// large images stored as PNG: the same pixels in fewer bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/worker_pool.h"
#include "formats/images/dib_convert.h"
#include "formats/images/icon_composite.h"
#include "formats/images/icon_image_decoder.h"
#include "sources/bitmap_file_reader.h"
#include "sources/icon_file_reader.h"
#include "sources/module_bitmaps.h"
#include "sources/module_icons.h"
#include "support/module_builder.h"
#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"
#include "writers/image_file_writer.h"
#include "writers/multi_icon_writer.h"
#include "writers/encode_failure.h"
#include "writers/png_batch.h"
#include "writers/png_file_writer.h"
#include "writers/round_trip_fixtures.h"

namespace glyph {
namespace {

using test::referenceDecode;
using wtest::Bytes;
using wtest::differences;
using wtest::get16;
using wtest::get32;
using wtest::readFile;
using wtest::ReferenceTool;
using wtest::RgbaImage;

const std::string kNsisIcons = "/usr/share/nsis/Contrib/Graphics/Icons/";

// Pixels (x, y top-down) of a 1-bit image that are white under a set mask: the inverting
// strokes of monochrome art. Their PNG form, opaque black, is this program's choice (see
// icon_composite.h); the reference decoders show them transparent.
std::vector<std::pair<int, int>> strokePixels(HICON handle) {
  std::vector<std::pair<int, int>> found;
  const IconImage* icon = FindIcon(handle);
  if (icon == nullptr) return found;
  const Dib& mask = icon->mask;
  auto bit = [&](uint32_t x, uint32_t row) {
    return row < static_cast<uint32_t>(mask.height) &&
           paletteIndexAt(mask.bits.data() + size_t{row} * mask.stride(), x, 1) != 0;
  };
  if (!icon->color) {
    const uint32_t h = static_cast<uint32_t>(mask.height) / 2;
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < static_cast<uint32_t>(mask.width); ++x) {
        if (bit(x, 2 * h - 1 - y) && bit(x, h - 1 - y)) found.emplace_back(x, y);
      }
    }
    return found;
  }
  const Dib& colour = *icon->color;
  if (colour.bitCount != 1) return found;
  std::vector<uint8_t> row(static_cast<size_t>(colour.width) * 4);
  for (uint32_t y = 0; y < static_cast<uint32_t>(colour.height); ++y) {
    const uint32_t stored = static_cast<uint32_t>(colour.height) - 1 - y;
    readRowBgra(colour, stored, row.data(), 255);
    for (uint32_t x = 0; x < static_cast<uint32_t>(colour.width); ++x) {
      const uint8_t* p = row.data() + size_t{x} * 4;
      if (bit(x, stored) && p[0] == 255 && p[1] == 255 && p[2] == 255) found.emplace_back(x, y);
    }
  }
  return found;
}

void blankOut(RgbaImage& image, const std::vector<std::pair<int, int>>& pixels) {
  for (const auto& [x, y] : pixels) {
    if (x >= image.width || y >= image.height) continue;
    uint8_t* p = image.rgba.data() +
                 (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    p[0] = p[1] = p[2] = p[3] = 7;
  }
}

class PngWriterTest : public wtest::ReferenceRoundTripTest {
 protected:
  void SetUp() override {
    wtest::ReferenceRoundTripTest::SetUp();
    if (!test::referenceToolAvailable(ReferenceTool::Pillow)) GTEST_SKIP() << "no Pillow";
  }

  // The icon as PNG, read by Pillow, against the icon written at its own depth as an
  // icon file (which the round-trip tests hold to the source) and read by ImageMagick, or by
  // Pillow for 16 bits, which ImageMagick does not read.
  void expectIconAsPng(const ImageItem& item) {
    const std::string png = dir.file("icon.png");
    ASSERT_TRUE(WritePngFile(item, png));
    const Bytes bytes = readFile(png);
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_TRUE(isPngData(ByteView(bytes.data(), bytes.size())));
    const std::string ico = dir.file("icon.ico");
    ASSERT_TRUE(WriteImageFile(item, ico));
    auto expected = referenceDecode(ico,
                                    item.bitCount == 16 ? ReferenceTool::Pillow : ReferenceTool::ImageMagick);
    auto actual = referenceDecode(png, ReferenceTool::Pillow);
    ASSERT_TRUE(expected && actual);
    const auto strokes = strokePixels(item.handle);
    blankedStrokes += static_cast<int>(strokes.size());
    blankOut(*expected, strokes);
    blankOut(*actual, strokes);
    EXPECT_EQ(differences(*expected, *actual, {.colourWhereClear = false}), "");
    ++pictures;
  }

  // The bitmap as PNG, read by Pillow, against the source bitmap file read by ImageMagick.
  void expectBitmapAsPng(const ImageItem& item, const std::string& sourceFile, int colourTolerance = 0) {
    const std::string png = dir.file("bitmap.png");
    ASSERT_TRUE(WritePngFile(item, png));
    auto expected = referenceDecode(sourceFile, ReferenceTool::ImageMagick);
    auto actual = referenceDecode(png, ReferenceTool::Pillow);
    ASSERT_TRUE(expected && actual);
    const Dib* dib = FindBitmap(item.handle);
    ASSERT_NE(dib, nullptr);
    // A 32-bit bitmap whose fourth byte is 0 everywhere is opaque here; decoders differ on it.
    const bool alpha = dib->bitCount != 32 || dib->hasAlpha;
    EXPECT_EQ(differences(*expected, *actual, {.colour = colourTolerance, .alpha = alpha}), "");
    ++pictures;
  }

  void expectModule(const std::string& path) {
    SCOPED_TRACE(path);
    HMODULE module = LoadLibraryA(path);
    ASSERT_NE(module, nullptr);
    ImageItemList icons, standard, bitmaps;
    ASSERT_TRUE(LoadModuleIcons(module, icons, standard));
    LoadModuleBitmaps(module, bitmaps);
    for (const ImageItem& item : icons) expectIconAsPng(item);
    for (const ImageItem& item : bitmaps) {
      // The bitmap's own file, as the round-trip tests hold it to the resource.
      const std::string bmp = dir.file("source.bmp");
      ASSERT_TRUE(WriteImageFile(item, bmp));
      expectBitmapAsPng(item, bmp);
      EXPECT_TRUE(DeleteObject(item.handle));
    }
    wtest::DestroyIcons(icons);
    EXPECT_TRUE(FreeLibrary(module));
  }

  int pictures = 0;
  int blankedStrokes = 0;
};

TEST_F(PngWriterTest, EveryIconOfRealIconFilesKeepsItsPixels) {
  GLYPHCRATE_NEEDS_CORPUS();
  std::vector<std::string> files = wtest::filesIn(wtest::sharedCorpus() / "ico");
  for (const std::string& f : wtest::filesIn(kNsisIcons)) files.push_back(f);
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    ImageItemList icons, standard;
    ASSERT_TRUE(ReadIconFile(path, icons, standard));
    for (const ImageItem& item : icons) expectIconAsPng(item);
    wtest::DestroyIcons(icons);
  }
  EXPECT_GE(pictures, 11 + 34);
}

TEST_F(PngWriterTest, EveryIconAndBitmapOfRealModulesKeepsItsPixels) {
  expectModule((test::binaryDir() / "data/SHELL32.dll").string());
  int stubs = 0;
  for (const std::string& path : wtest::filesIn("/usr/share/nsis/Stubs")) {
    if (path.ends_with("/uninst")) continue;  // not a module
    expectModule(path);
    ++stubs;
  }
  EXPECT_EQ(stubs, 18);
}

TEST_F(PngWriterTest, EveryGoodBitmapFileKeepsItsPixels) {
  GLYPHCRATE_NEEDS_CORPUS();
  for (const std::string& path : wtest::filesIn(wtest::sharedCorpus() / "bmpsuite/g")) {
    SCOPED_TRACE(path);
    ImageItem item;
    ASSERT_TRUE(ReadBitmapFile(path, item));
    // Decoders widen 5-bit channels to 8 bits by slightly different roundings.
    expectBitmapAsPng(item, path, item.bitCount == 16 ? 8 : 0);
    EXPECT_TRUE(DeleteObject(item.handle));
  }
  EXPECT_EQ(pictures, 23);
}

// PNG images inside icon files come out as the same RGBA, the colour of clear pixels too.
TEST_F(PngWriterTest, PngImagesComeOutAsTheSameRgba) {
  GLYPHCRATE_NEEDS_CORPUS();
  int found = 0;
  for (const char* name : {"hopper_draw.ico", "pillow.ico"}) {
    const std::string path = (wtest::sharedCorpus() / "ico" / name).string();
    SCOPED_TRACE(path);
    const Bytes file = readFile(path);
    ImageItemList icons, standard;
    ASSERT_TRUE(ReadIconFile(path, icons, standard));
    for (int32_t i = 0; i < icons.Count(); ++i) {
      const Bytes image = wtest::imageOfEntry(file, i);
      if (!wtest::isPng(image)) continue;
      ++found;
      const std::string png = dir.file("out.png");
      ASSERT_TRUE(WritePngFile(icons.At(i), png));
      // Written as stored, byte for byte.
      EXPECT_EQ(readFile(png), image);
      const auto expected = referenceDecode(dir.write("source.png", image), ReferenceTool::Pillow);
      const auto actual = referenceDecode(png, ReferenceTool::Pillow);
      ASSERT_TRUE(expected && actual);
      EXPECT_EQ(differences(*expected, *actual), "");
      EXPECT_EQ(expected->rgba, actual->rgba);
    }
    wtest::DestroyIcons(icons);
  }
  EXPECT_EQ(found, 2);
}

// A module's icons as a batch of PNG files: a stored PNG comes out as its stored bytes, a
// 32-bit image is encoded and reads back as its pixels, and the files are the same bytes
// at one thread and at many, and the same as one file written at a time.
TEST_F(PngWriterTest, ModuleIconsAsPngBatchAtAnyThreadCount) {
  GLYPHCRATE_NEEDS_CORPUS();
  const Bytes ico = readFile((wtest::sharedCorpus() / "ico/pillow.ico").string());
  test::ModuleBuilder builder(test::ModuleArch::x64);
  builder.iconFile(ResourceName::Number(1), ico);
  const auto small = wtest::entryFor(wtest::patternIcon(48, 48, 32, 4));
  const auto wide = wtest::entryFor(wtest::patternIcon(200, 120, 32, 5));
  builder.iconFile(ResourceName::Number(2), wtest::icoFile({small, wide}));
  HMODULE module = LoadLibraryA(builder.build(dir));
  ASSERT_NE(module, nullptr);
  ImageItemList icons, standard;
  ASSERT_TRUE(LoadModuleIcons(module, icons, standard));
  std::vector<const ImageItem*> items;
  for (const ImageItem& item : icons) items.push_back(&item);

  std::vector<Bytes> single;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string path = dir.file("one" + std::to_string(i) + ".png");
    ASSERT_TRUE(WritePngFile(*items[i], path));
    single.push_back(readFile(path));
  }
  const size_t threads = workerThreadCount();
  for (const size_t count : {size_t{1}, size_t{8}}) {
    setWorkerThreadCount(count);
    const std::vector<EncodedPng> encoded = EncodePngFiles(items);
    ASSERT_EQ(encoded.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      ASSERT_TRUE(encoded[i].handled && encoded[i].bytes) << i;
      EXPECT_EQ(*encoded[i].bytes, single[i]) << count << " threads, icon " << i;
    }
  }
  setWorkerThreadCount(threads);

  int stored = 0;
  int encodedIcons = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Bytes& png = single[i];
    if (std::search(ico.begin(), ico.end(), png.begin(), png.end()) != ico.end()) {
      ++stored;
      continue;
    }
    // Not the stored bytes: an encoded image, which Pillow reads back as the picture.
    ++encodedIcons;
    const IconImage* image = FindIcon(items[i]->handle);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->storedPng.empty());
    auto picture = compositeIcon(*image);
    ASSERT_TRUE(picture);
    const auto read = referenceDecode(dir.write("encoded.png", png), ReferenceTool::Pillow);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, static_cast<int>(picture->width));
    EXPECT_EQ(read->height, static_cast<int>(picture->height));
    EXPECT_EQ(read->rgba, picture->rgba) << i;
  }
  EXPECT_GE(stored, 1);
  EXPECT_GE(encodedIcons, 2);  // the two patterns and the icon file's own non-PNG images
  wtest::DestroyIcons(icons);
}

// An icon picture from top-down rows of palette indices (hex digits) and of mask bits.
wtest::IconPicture pictureOf(uint16_t bitCount, std::vector<RgbQuad> palette,
                             const std::vector<std::string>& pixels, const std::vector<std::string>& mask) {
  wtest::IconPicture p;
  p.width = static_cast<int32_t>(pixels.front().size());
  p.height = static_cast<int32_t>(pixels.size());
  p.bitCount = bitCount;
  // Unused entries: distinct greys that no case uses.
  for (uint32_t i = static_cast<uint32_t>(palette.size()); i < (1u << bitCount); ++i) {
    palette.push_back(RgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
  }
  p.palette = std::move(palette);
  const uint32_t width = static_cast<uint32_t>(p.width);
  const uint32_t stride = wtest::strideOf(bitCount, width);
  const uint32_t maskStride = wtest::strideOf(1, width);
  p.colour.assign(size_t{stride} * pixels.size(), 0);
  p.mask.assign(size_t{maskStride} * pixels.size(), 0);
  for (size_t y = 0; y < pixels.size(); ++y) {
    const size_t row = pixels.size() - 1 - y;
    for (uint32_t x = 0; x < width; ++x) {
      const auto index = static_cast<uint32_t>(std::stoul(std::string(1, pixels[y][x]), nullptr, 16));
      const uint32_t bit = x * bitCount;
      uint8_t& byte = p.colour[row * stride + bit / 8];
      byte = static_cast<uint8_t>(byte | (index << (8 - bitCount - bit % 8)));
      if (mask[y][x] == '1') wtest::setMaskBit(p, x, static_cast<uint32_t>(row));
    }
  }
  return p;
}

// Masked pixels are transparent whatever colour lies under them; only a 1-bit image's white
// pixels under the mask (inverting strokes) stay visible, opaque black. Pillow reads the PNG,
// and every pixel, the colour of transparent ones included, is as the expectation says:
// 'c' the pixel's own colour opaque, 't' (0, 0, 0, 0), 'k' opaque black.
TEST_F(PngWriterTest, MaskedPixelsAreTransparentAndOneBitStrokesStayBlack) {
  const RgbQuad black{0, 0, 0, 0}, white{255, 255, 255, 0}, grey251{251, 251, 251, 0};
  const RgbQuad red{40, 30, 200, 0}, navy{128, 0, 0, 0}, yellow{0, 255, 255, 0};
  struct Case {
    const char* name;
    uint16_t bitCount;
    std::vector<RgbQuad> palette;
    std::vector<std::string> pixels, mask, expected;
    bool monochrome;  // made into an icon without a colour image
  };
  const std::vector<Case> cases = {
      // Leftover colour under the mask, as in real 8-bit file-type icons, and opaque black.
      {"8-bit, colour under the mask",
       8,
       {black, grey251, red, white},
       {"0123", "1230", "2222"},
       {"1111", "0110", "0000"},
       {"tttt", "cttc", "cccc"},
       false},
      {"4-bit, white under the mask",
       4,
       {black, white, red},
       {"1111", "0120"},
       {"1111", "0000"},
       {"tttt", "cccc"},
       false},
      {"monochrome, black and white",
       1,
       {black, white},
       {"0101", "0011"},
       {"0011", "1010"},
       {"cctk", "tckc"},
       true},
      {"monochrome, white first",
       1,
       {white, black},
       {"0101", "0011"},
       {"0011", "1010"},
       {"cckt", "kctc"},
       true},
      {"1-bit colour, navy and white",
       1,
       {navy, white},
       {"0101", "0011"},
       {"0011", "1010"},
       {"cctk", "tckc"},
       false},
      {"1-bit colour without white", 1, {red, yellow}, {"0101"}, {"1111"}, {"tttt"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const wtest::IconPicture picture = pictureOf(c.bitCount, c.palette, c.pixels, c.mask);
    wtest::OwnedIcon icon(picture);
    ASSERT_NE(icon.get(), 0u);
    const IconImage* made = FindIcon(icon.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(!made->color, c.monochrome);
    const std::string png = dir.file("masked.png");
    ASSERT_TRUE(WritePngFile(wtest::IconItemOf(icon.get(), c.bitCount), png));
    const auto seen = referenceDecode(png, ReferenceTool::Pillow);
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->width, picture.width);
    ASSERT_EQ(seen->height, picture.height);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const auto row = static_cast<size_t>(y), column = static_cast<size_t>(x);
        const RgbQuad& own = c.palette[std::stoul(std::string(1, c.pixels[row][column]), nullptr, 16)];
        std::vector<int> want;
        switch (c.expected[row][column]) {
          case 'c':
            want = {own.red, own.green, own.blue, 255};
            break;
          case 'k':
            want = {0, 0, 0, 255};
            break;
          default:
            want = {0, 0, 0, 0};
            break;
        }
        const uint8_t* p = seen->pixel(x, y);
        EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), want) << x << "," << y;
      }
    }
  }
}

TEST_F(PngWriterTest, OnlyIconsAndBitmapsAreWritten) {
  ImageItem cursor;
  cursor.kind = ImageKind::Cursor;
  const std::string path = dir.file("cursor.png");
  EXPECT_FALSE(WritePngFile(cursor, path));
  EXPECT_FALSE(std::filesystem::exists(path));
  ImageItem dead = wtest::IconItemOf(0, 32);
  EXPECT_FALSE(WritePngFile(dead, path));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A picture whose RGBA would pass the buffer limit (1 GiB here, from 32 MiB of 1-bit rows)
// cannot be encoded, and the save says it is too large rather than unreadable.
TEST_F(PngWriterTest, APictureTooLargeForItsRgbaSaysSo) {
  Dib bitmap;
  bitmap.width = bitmap.height = 16384;
  bitmap.bitCount = 1;
  bitmap.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  bitmap.bits.assign(size_t{bitmap.stride()} * 16384, 0);
  const Result<std::vector<uint8_t>> png = PngOfDib(bitmap);
  ASSERT_FALSE(png);
  EXPECT_EQ(png.error().code, ErrorCode::OverLimit);
  EXPECT_STREQ(EncodeFailureText(png.error()), write_failure::kTooLarge);
}

// --- Large images as PNG inside icon files ------------------------------------------------

class PngIconsTest : public PngWriterTest {
 protected:
  // The images of an icon file decoded by ImageMagick, frame by frame.
  std::vector<RgbaImage> frames(const std::string& path, int count) {
    std::vector<RgbaImage> out;
    for (int i = 0; i < count; ++i) {
      auto frame = referenceDecode(path, ReferenceTool::ImageMagick, i);
      EXPECT_TRUE(frame) << path << " frame " << i;
      if (frame) out.push_back(*frame);
    }
    return out;
  }

  // The list written both ways: the PNG form is smaller, holds the same pixels as both
  // decoders see them, stores exactly the large images as PNG, and keeps the small ones
  // byte for byte.
  void expectSmallerAndSame(const ImageItemList& icons) {
    const std::string plain = dir.file("plain.ico");
    const std::string packed = dir.file("packed.ico");
    ASSERT_TRUE(WriteMultiIconFile(icons, plain));
    ASSERT_TRUE(WriteMultiIconFile(icons, packed, IconFileOptions{.pngLargeImages = true}));
    const Bytes a = readFile(plain);
    const Bytes b = readFile(packed);
    EXPECT_LT(b.size(), a.size());
    ASSERT_EQ(get16(b, 4), icons.Count());
    uint32_t end = 6 + 16 * static_cast<uint32_t>(icons.Count());
    for (int32_t i = 0; i < icons.Count(); ++i) {
      SCOPED_TRACE("image " + std::to_string(i));
      const size_t entry = 6 + 16 * static_cast<size_t>(i);
      EXPECT_EQ(get32(b, entry + 12), end) << "images follow each other";
      end += get32(b, entry + 8);
      const Bytes image = wtest::imageOfEntry(b, i);
      ASSERT_NE(FindIcon(icons.At(i).handle), nullptr);
      const PictureSize side = iconSize(*FindIcon(icons.At(i).handle));
      const bool large = side.width >= 256 || side.height >= 256;
      EXPECT_EQ(wtest::isPng(image), large);
      if (large) {
        ASSERT_GT(image.size(), 25u);
        EXPECT_EQ(image[25], 6) << "a PNG inside an icon file is 8-bit RGBA, as its entry's 32 bits say";
        EXPECT_EQ(b[entry], static_cast<uint8_t>(side.width));
        EXPECT_EQ(b[entry + 1], static_cast<uint8_t>(side.height));
        EXPECT_EQ(get16(b, entry + 6), 32);
      } else {
        EXPECT_EQ(image, wtest::imageOfEntry(a, i));
        EXPECT_EQ(Bytes(b.begin() + static_cast<std::ptrdiff_t>(entry),
                        b.begin() + static_cast<std::ptrdiff_t>(entry + 8)),
                  Bytes(a.begin() + static_cast<std::ptrdiff_t>(entry),
                        a.begin() + static_cast<std::ptrdiff_t>(entry + 8)));
      }
    }
    EXPECT_EQ(end, b.size()) << "the file ends with the last image";

    const auto plainFrames = frames(plain, icons.Count());
    const auto packedFrames = frames(packed, icons.Count());
    ASSERT_EQ(plainFrames.size(), packedFrames.size());
    for (size_t i = 0; i < plainFrames.size(); ++i) {
      EXPECT_EQ(differences(plainFrames[i], packedFrames[i], {.colourWhereClear = false}), "")
          << "ImageMagick, image " << i;
    }
    // Pillow reads an icon file's largest image.
    const auto pillowPlain = referenceDecode(plain, ReferenceTool::Pillow);
    const auto pillowPacked = referenceDecode(packed, ReferenceTool::Pillow);
    ASSERT_TRUE(pillowPlain && pillowPacked);
    EXPECT_EQ(differences(*pillowPlain, *pillowPacked, {.colourWhereClear = false}), "") << "Pillow";
  }
};

TEST_F(PngIconsTest, AnIconFileWithA256PixelImageShrinks) {
  GLYPHCRATE_NEEDS_CORPUS();
  const std::string path = (wtest::sharedCorpus() / "ico/pillow.ico").string();
  ImageItemList icons, standard;
  ASSERT_TRUE(ReadIconFile(path, icons, standard));
  expectSmallerAndSame(icons);

  // One image per file: the same rules.
  for (const ImageItem& item : icons) {
    const std::string plain = dir.file("one.ico");
    const std::string packed = dir.file("one-png.ico");
    ASSERT_TRUE(WriteImageFile(item, plain));
    ASSERT_TRUE(WriteImageFile(item, packed, IconFileOptions{.pngLargeImages = true}));
    if (item.width >= 256) {
      EXPECT_LT(readFile(packed).size(), readFile(plain).size());
      EXPECT_TRUE(wtest::isPng(wtest::imageOfEntry(readFile(packed), 0)));
      const auto a = referenceDecode(plain, ReferenceTool::Pillow);
      const auto b = referenceDecode(packed, ReferenceTool::Pillow);
      ASSERT_TRUE(a && b);
      EXPECT_EQ(differences(*a, *b, {.colourWhereClear = false}), "");
    } else {
      EXPECT_EQ(readFile(packed), readFile(plain));
    }
  }
  wtest::DestroyIcons(icons);
}

TEST_F(PngIconsTest, AModuleWithA256PixelIconShrinksAndSmallerIconsStayAsTheyAre) {
  GLYPHCRATE_NEEDS_CORPUS();
  test::ModuleBuilder builder(test::ModuleArch::x64);
  builder.iconFile(ResourceName::Number(1), readFile((wtest::sharedCorpus() / "ico/pillow.ico").string()));
  // A large image that was never a PNG, beside a small one.
  builder.iconFile(ResourceName::Number(2),
                   wtest::icoFile({wtest::entryFor(wtest::patternIcon(256, 256, 8, 3)),
                                   wtest::entryFor(wtest::patternIcon(48, 48, 32, 4))}));
  HMODULE module = LoadLibraryA(builder.build(dir));
  ASSERT_NE(module, nullptr);
  ImageItemList icons, standard;
  ASSERT_TRUE(LoadModuleIcons(module, icons, standard));
  ImageItemList first, second;
  for (const ImageItem& item : icons)
    (item.groupIndex == icons.At(0).groupIndex ? first : second).Append(item);
  expectSmallerAndSame(first);
  // The patterned picture does not shrink as PNG; its pixels must still agree.
  const std::string packed = dir.file("second.ico");
  ASSERT_TRUE(WriteMultiIconFile(second, packed, IconFileOptions{.pngLargeImages = true}));
  const Bytes b = readFile(packed);
  EXPECT_TRUE(wtest::isPng(wtest::imageOfEntry(b, 0)));
  EXPECT_FALSE(wtest::isPng(wtest::imageOfEntry(b, 1)));
  const std::string plain = dir.file("second-plain.ico");
  ASSERT_TRUE(WriteMultiIconFile(second, plain));
  auto a = frames(plain, 2);
  auto c = frames(packed, 2);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(c.size(), 2u);
  // Its mask covers coloured pixels too: transparent in the PNG, as ImageMagick reads them,
  // and as Pillow, which drops a palette's or colour key's transparency inside an icon file,
  // reads them from the RGBA image.
  EXPECT_EQ(differences(a[0], c[0], {.colourWhereClear = false}), "");
  EXPECT_EQ(differences(a[1], c[1]), "");
  const auto pillowPlain = referenceDecode(plain, ReferenceTool::Pillow);
  const auto pillowPacked = referenceDecode(packed, ReferenceTool::Pillow);
  ASSERT_TRUE(pillowPlain && pillowPacked);
  EXPECT_EQ(differences(*pillowPlain, *pillowPacked, {.colourWhereClear = false}), "") << "Pillow";
  standard.Clear();
  wtest::DestroyIcons(icons);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
}  // namespace glyph
