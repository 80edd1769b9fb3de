// Opening a PNG file as a bitmap against decoding its bytes alone: the file's read, the header
// check and the handle should add next to nothing to what libpng itself takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "formats/images/png_decoder.h"
#include "sources/png_file_reader.h"
#include "support/png_encoder.h"
#include "win32/images/image_handles.h"
#include "writers/icon_set.h"
#include "writers/icon_set_list.h"
#include "writers/multi_icon_writer.h"

namespace glyph {
namespace {

// A side x side picture with a soft alpha edge, as icon art is drawn.
std::vector<uint8_t> artPng(uint32_t side) {
  std::vector<uint8_t> rgba(size_t{side} * side * 4);
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      uint8_t* p = rgba.data() + (size_t{y} * side + x) * 4;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(x < side / 8 ? 0 : (x < side / 4 ? 128 : 255));
    }
  }
  return test::encodeRgbaPng(side, side, rgba);
}

void BM_DecodePngBytes(benchmark::State& state) {
  const std::vector<uint8_t> png = artPng(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) {
    auto icon = decodePng(ByteView(png.data(), png.size()));
    if (!icon) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(icon);
  }
}
BENCHMARK(BM_DecodePngBytes)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_OpenPngFile(benchmark::State& state) {
  const std::vector<uint8_t> png = artPng(static_cast<uint32_t>(state.range(0)));
  const std::string path = "/tmp/glyphcrate-png-input-bench-" + std::to_string(state.range(0)) + ".png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  for (auto _ : state) {
    ImageItem item;
    if (!ReadPngFile(path, item)) state.SkipWithError("open failed");
    DeleteObject(item.handle);
  }
  std::remove(path.c_str());
}
BENCHMARK(BM_OpenPngFile)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// The six sides a Windows program's icon wants, from a 1024-pixel picture with alpha: the
// scaling, the icon images and their handles (the file's writing is the writers' bench).
void BM_SixSizeIconSet(benchmark::State& state) {
  const std::vector<uint8_t> png = artPng(1024);
  auto icon = decodePng(ByteView(png.data(), png.size()));
  if (!icon || !icon->color) {
    state.SkipWithError("decode failed");
    return;
  }
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.handle = CreateBitmapHandle(std::move(*icon->color));
  const uint32_t sides[] = {16, 24, 32, 48, 64, 256};
  for (auto _ : state) {
    const std::vector<ImageItem> set = MakeIconSet(item, sides, 0);
    if (set.size() != 6) state.SkipWithError("no set");
    for (const ImageItem& made : set) DestroyIcon(made.handle);
  }
  DeleteObject(item.handle);
}
BENCHMARK(BM_SixSizeIconSet)->Unit(benchmark::kMillisecond);

// The same set as the one-file save writes it once its dialog is confirmed: made, written
// into one icon file with the 256-pixel image as PNG, and released.
void BM_SixSizeIconSetFile(benchmark::State& state) {
  const std::vector<uint8_t> png = artPng(1024);
  auto icon = decodePng(ByteView(png.data(), png.size()));
  if (!icon || !icon->color) {
    state.SkipWithError("decode failed");
    return;
  }
  ImageItemList pictures;
  ImageItem item;
  item.kind = ImageKind::Bitmap;
  item.handle = CreateBitmapHandle(std::move(*icon->color));
  pictures.Append(item);
  const ImageItemList* lists[] = {&pictures};
  const uint32_t sides[] = {16, 24, 32, 48, 64, 256};
  IconFileOptions options;
  options.pngLargeImages = true;
  const std::string path = "/tmp/glyphcrate-icon-set-bench.ico";
  for (auto _ : state) {
    const IconSetList set(lists, sides);
    if (set.icons().Count() != 6 || !WriteMultiIconFile(set.icons(), path, options)) {
      state.SkipWithError("no set written");
    }
  }
  std::remove(path.c_str());
  DeleteObject(item.handle);
}
BENCHMARK(BM_SixSizeIconSetFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

BENCHMARK_MAIN();
