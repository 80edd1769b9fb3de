/*
 * Writes an RGBA picture as a PNG in memory, in the layout with the fewest bits per pixel that
 * loses nothing, or in the default layout when the caller asks for the RGBA form. takeCensus
 * gathers what the pixels need, layoutFor picks a layout from that, and packRows converts the
 * pixels to it, relying on the same census for palette and colour key. writeAll then passes the
 * rows to libpng, whose output comes back through onWrite into the vector that Sink points to.
 * Libpng's errors leave by longjmp, so the code between setjmp and such a jump holds no objects
 * with destructors.
 */
#include "formats/images/png_encoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <unordered_map>

#include "formats/bytes/limits.h"
#include "formats/images/png_errors.h"

namespace glyph {
namespace {

// Red lands in the low byte and alpha in the high byte whatever the machine's byte order, which
// rgbOf, alphaOf and the palette split in packRows depend on.
uint32_t packedRgba(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint32_t rgbOf(uint32_t rgba) { return rgba & 0xFFFFFFu; }
uint8_t alphaOf(uint32_t rgba) { return static_cast<uint8_t>(rgba >> 24); }

// The smallest grey depth that holds value exactly: 1, 2 or 4 bits store multiples of 255,
// 85 and 17.
uint8_t greyDepthFor(uint8_t value) {
  // The order matters, since multiples of 255 are also multiples of 85 and 17. 0 and 255 need 1
  // bit, 170 needs 2, 34 needs 4 and 100 needs 8.
  if (value % 255 == 0) return 1;
  if (value % 85 == 0) return 2;
  if (value % 17 == 0) return 4;
  return 8;
}

uint8_t indexDepthFor(size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// What the pixels need: one pass gathers it all.
struct Census {
  bool grey = true;
  bool opaque = true;
  bool binaryAlpha = true;  // alpha only 0 or 255
  // Meaningful only while grey is true; it stops growing at the first coloured pixel.
  uint8_t greyDepth = 1;
  // Transparent pixels all of one colour, which no opaque pixel has: a tRNS colour key.
  bool keyPossible = true;
  bool keySeen = false;
  uint32_t keyRgb = 0;
  // Up to 256 distinct RGBA values, in order of first appearance; more: paletteFull.
  std::unordered_map<uint32_t, uint8_t> index;
  // Position i holds the colour that index maps to i. Once paletteFull is set, index is emptied
  // and this list no longer covers the picture.
  std::vector<uint32_t> palette;
  bool paletteFull = false;
};

Census takeCensus(const RgbaPixels& picture) {
  Census c;
  const size_t pixels = picture.rgba.size() / 4;
  const uint8_t* p = picture.rgba.data();
  uint32_t last = 0;
  bool haveLast = false;
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    const uint32_t v = packedRgba(p);
    // Skipping repeats is sound because each test below depends on the pixel's value alone, not on
    // its position or number.
    if (haveLast && v == last) continue;  // runs of one colour are common
    last = v;
    haveLast = true;
    if (p[0] != p[1] || p[1] != p[2]) c.grey = false;
    if (c.grey) c.greyDepth = std::max(c.greyDepth, greyDepthFor(p[0]));
    const uint8_t a = p[3];
    if (a != 255) c.opaque = false;
    if (a != 0 && a != 255) c.binaryAlpha = false;
    // The first transparent pixel sets the key colour; a later one with another colour rules the
    // key out, as tRNS holds a single key for these types.
    if (a == 0 && c.keyPossible) {
      if (!c.keySeen) {
        c.keySeen = true;
        c.keyRgb = rgbOf(v);
      } else if (rgbOf(v) != c.keyRgb) {
        c.keyPossible = false;
      }
    }
    if (!c.paletteFull && c.index.find(v) == c.index.end()) {
      // The size is tested before inserting, so the index given out is at most 255 and fits its
      // uint8_t.
      if (c.palette.size() == 256) {
        c.paletteFull = true;
        c.index.clear();
      } else {
        c.index.emplace(v, static_cast<uint8_t>(c.palette.size()));
        c.palette.push_back(v);
      }
    }
  }
  // A key makes pixels fully transparent or leaves them opaque, so one partial alpha value rules
  // it out.
  c.keyPossible = c.keyPossible && c.keySeen && c.binaryAlpha;
  if (c.keyPossible) {
    // No opaque pixel may have the key's colour, or it would turn transparent.
    const uint32_t opaqueKey = c.keyRgb | 0xFF000000u;
    if (!c.paletteFull) {
      // The index still knows every distinct value here, so one lookup settles it; with a full
      // palette the pixels must be scanned again.
      c.keyPossible = c.index.find(opaqueKey) == c.index.end();
    } else {
      p = picture.rgba.data();
      for (size_t i = 0; i < pixels && c.keyPossible; ++i, p += 4) {
        if (packedRgba(p) == opaqueKey) c.keyPossible = false;
      }
    }
  }
  return c;
}

// Each candidate can hold the picture exactly, and RGBA is added unconditionally, so the list is
// never empty. Only bits per pixel are compared; the size of the palette chunk is not weighed.
PngLayout layoutFor(const Census& c) {
  struct Candidate {
    PngLayout layout;
    unsigned bitsPerPixel;
  };
  std::vector<Candidate> candidates;  // in order of preference when the sizes tie
  if (c.grey && c.opaque) candidates.push_back({{PngColourType::Grey, c.greyDepth, false}, c.greyDepth});
  if (c.grey && !c.opaque && c.keyPossible) {
    candidates.push_back({{PngColourType::Grey, c.greyDepth, true}, c.greyDepth});
  }
  if (!c.paletteFull) {
    const uint8_t depth = indexDepthFor(c.palette.size());
    candidates.push_back({{PngColourType::Palette, depth, !c.opaque}, depth});
  }
  if (c.grey && !c.opaque) candidates.push_back({{PngColourType::GreyAlpha, 8, false}, 16});
  if (c.opaque) candidates.push_back({{PngColourType::Rgb, 8, false}, 24});
  if (!c.opaque && c.keyPossible) candidates.push_back({{PngColourType::Rgb, 8, true}, 24});
  candidates.push_back({{PngColourType::Rgba, 8, false}, 32});
  // min_element returns the first of equal minima, which is what makes the order of the list a
  // preference. Opaque black and white ties at 1 bit and becomes grey, while opaque greys 0 and
  // 100 need 8 bits as grey but 1 as a palette.
  const auto best = std::min_element(candidates.begin(), candidates.end(),
                                     [](const Candidate& a, const Candidate& b) {
                                       return a.bitsPerPixel < b.bitsPerPixel;
                                     });
  return best->layout;
}

// The palette with its translucent entries first, so that tRNS can stop at the last of them.
std::vector<uint32_t> orderedPalette(const Census& c) {
  std::vector<uint32_t> palette = c.palette;
  // Stable, so that within each group the colours keep their order of first appearance and the
  // output stays the same for the same picture.
  std::stable_partition(palette.begin(), palette.end(), [](uint32_t v) { return alphaOf(v) != 255; });
  return palette;
}

// Packs samples of `depth` bits (leftmost in the high bits) into a row of bytes.
void packSample(uint8_t* row, uint32_t x, uint8_t depth, uint8_t sample) {
  if (depth == 8) {
    row[x] = sample;
    return;
  }
  const uint32_t perByte = 8u / depth;
  // At depth 2, pixel 1 gets shift 8 - 2 * 2 = 4, so its sample fills bits 5 and 4. The sample is
  // ORed in, so the row must start as zeros and each pixel be written once.
  const auto shift = static_cast<unsigned>(8 - depth * (x % perByte + 1));
  row[x / perByte] = static_cast<uint8_t>(row[x / perByte] | (sample << shift));
}

// The picture's rows in the chosen layout, one after the other.
struct PackedRows {
  size_t stride = 0;
  std::vector<uint8_t> bytes;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;
  png_color_16 key{};
};

// The layout must be one that the census allows: a palette layout needs a census whose palette is
// not full, and a colour key needs its keyRgb.
PackedRows packRows(const RgbaPixels& picture, const PngLayout& layout, const Census& census) {
  PackedRows out;
  const uint32_t w = picture.width;
  unsigned channels = 1;
  switch (layout.colourType) {
    case PngColourType::Grey:
      channels = 1;
      break;
    case PngColourType::Palette:
      channels = 1;
      break;
    case PngColourType::GreyAlpha:
      channels = 2;
      break;
    case PngColourType::Rgb:
      channels = 3;
      break;
    case PngColourType::Rgba:
      channels = 4;
      break;
  }
  // Rows are padded to whole bytes: 5 pixels of 2 bits take (10 + 7) / 8 = 2 bytes.
  out.stride = (size_t{w} * channels * layout.bitDepth + 7) / 8;
  out.bytes.assign(out.stride * picture.height, 0);

  std::unordered_map<uint32_t, uint8_t> indexOf;
  if (layout.colourType == PngColourType::Palette) {
    const std::vector<uint32_t> palette = orderedPalette(census);
    for (size_t i = 0; i < palette.size(); ++i) {
      const uint32_t v = palette[i];
      // Indices follow the reordered palette, so the census's own index map cannot be used for the
      // rows.
      indexOf.emplace(v, static_cast<uint8_t>(i));
      out.palette.push_back(png_color{static_cast<png_byte>(v), static_cast<png_byte>(v >> 8),
                                      static_cast<png_byte>(v >> 16)});
      // Entry i of paletteAlpha belongs to entry i of the palette only because the non-opaque
      // colours come first. PNG takes the entries past the end of tRNS as opaque.
      if (alphaOf(v) != 255) out.paletteAlpha.push_back(alphaOf(v));
    }
  }
  if (layout.transparencyChunk && layout.colourType != PngColourType::Palette) {
    const uint32_t k = census.keyRgb;
    const auto scale = static_cast<png_uint_16>((1u << layout.bitDepth) - 1);
    out.key.red = static_cast<png_uint_16>(k & 0xFF);
    out.key.green = static_cast<png_uint_16>((k >> 8) & 0xFF);
    out.key.blue = static_cast<png_uint_16>((k >> 16) & 0xFF);
    // The grey key has to be on the same scale as the samples: 170 at depth 2 becomes 170 * 3 /
    // 255 = 2. Libpng reads gray for grey images and red, green and blue for RGB ones, so all are
    // filled.
    out.key.gray = static_cast<png_uint_16>((k & 0xFF) * scale / 255);
  }

  const auto greyScale = static_cast<unsigned>((1u << layout.bitDepth) - 1);
  for (uint32_t y = 0; y < picture.height; ++y) {
    const uint8_t* in = picture.row(y);
    uint8_t* row = out.bytes.data() + out.stride * y;
    for (uint32_t x = 0; x < w; ++x, in += 4) {
      switch (layout.colourType) {
        case PngColourType::Grey:
          // The division is exact because greyDepth was chosen to suit each grey value in the
          // picture.
          packSample(row, x, layout.bitDepth, static_cast<uint8_t>(in[0] * greyScale / 255));
          break;
        case PngColourType::Palette:
          // at() finds every pixel, as the palette was collected from this same picture.
          packSample(row, x, layout.bitDepth, indexOf.at(packedRgba(in)));
          break;
        case PngColourType::GreyAlpha:
          row[2 * x] = in[0];
          row[2 * x + 1] = in[3];
          break;
        case PngColourType::Rgb:
          std::memcpy(row + 3 * size_t{x}, in, 3);
          break;
        case PngColourType::Rgba:
          std::memcpy(row + 4 * size_t{x}, in, 4);
          break;
      }
    }
  }
  return out;
}

// Shared by the write callback and the error handler. It must outlive the PngWriter, which hands
// libpng a pointer to error.
struct Sink {
  std::vector<uint8_t>* bytes = nullptr;
  bool outOfMemory = false;
  PngErrorText error;
};

bool append(Sink* sink, png_bytep data, size_t length) {
  try {
    sink->bytes->insert(sink->bytes->end(), data, data + length);
    return true;
  } catch (const std::bad_alloc&) {
    sink->outOfMemory = true;
    return false;
  }
}

void onWrite(png_structp png, png_bytep data, size_t length) {
  // The vector's work is done in append, so that no exception and no destructor meets the
  // longjmp that png_error takes.
  if (!append(static_cast<Sink*>(png_get_io_ptr(png)), data, length)) png_error(png, "out of memory");
}

// There is nothing to flush in memory, but a function is still needed: given none, libpng falls
// back to its own, which takes the io pointer for a FILE.
void onFlush(png_structp) {}

struct WriteJob {
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colourType;
  const PackedRows* rows;
  png_bytepp rowPointers;
  bool transparency;
};

// Everything libpng may leave by longjmp, with nothing here that needs a destructor.
bool writeAll(png_structp png, png_infop info, const WriteJob* job) {
  // Libpng's errors from the calls below return here a second time, and the false sends encodePng
  // to the sink for the reason. Palette and transparency must be set before png_write_info, which
  // writes their chunks ahead of the pixels.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, job->width, job->height, job->bitDepth, job->colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const PackedRows& rows = *job->rows;
  // The colour type is compared as libpng's number, so the values of PngColourType have to match
  // libpng's constants.
  if (job->colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, rows.palette.data(), static_cast<int>(rows.palette.size()));
    if (!rows.paletteAlpha.empty()) {
      png_set_tRNS(png, info, rows.paletteAlpha.data(), static_cast<int>(rows.paletteAlpha.size()), nullptr);
    }
  } else if (job->transparency) {
    png_set_tRNS(png, info, nullptr, 0, &rows.key);
  }
  png_write_info(png, info);
  png_write_image(png, job->rowPointers);
  png_write_end(png, info);
  return true;
}

class PngWriter {
 public:
  explicit PngWriter(Sink* sink) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink->error, keepPngError, ignorePngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  // Also covers a constructor that got only halfway: info_ is passed on only when it was created.
  ~PngWriter() { png_destroy_write_struct(&png_, info_ != nullptr ? &info_ : nullptr); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  bool ok() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

PngLayout choosePngLayout(const RgbaPixels& picture) { return layoutFor(takeCensus(picture)); }

Result<std::vector<uint8_t>> encodePng(const RgbaPixels& picture, PngForm form) {
  // The exact size check matters beyond the limits: takeCensus walks rgba by its size while
  // packRows walks it by width and height, and both must see the same pixels.
  if (picture.width == 0 || picture.height == 0 || picture.width > limits::kMaxImageSide ||
      picture.height > limits::kMaxImageSide ||
      picture.rgba.size() != size_t{picture.width} * picture.height * 4) {
    return Error{ErrorCode::Malformed, "picture of " + std::to_string(picture.width) + " x " +
                                           std::to_string(picture.height) + " pixels has no PNG form"};
  }
  try {
    const Census census = takeCensus(picture);
    const PngLayout layout = form == PngForm::Rgba ? PngLayout{} : layoutFor(census);
    const PackedRows rows = packRows(picture, layout, census);
    std::vector<png_bytep> pointers(picture.height);
    for (uint32_t y = 0; y < picture.height; ++y) {
      // The cast is there only because png_write_image takes non-const row pointers. The pointers
      // reach into rows.bytes, so rows must stay alive and unresized until writeAll returns.
      pointers[y] = const_cast<png_bytep>(rows.bytes.data() + rows.stride * y);
    }

    std::vector<uint8_t> out;
    // Only a starting capacity that saves regrowth; append lets the vector grow past it.
    out.reserve(rows.bytes.size() / 2 + 1024);
    Sink sink;
    sink.bytes = &out;
    PngWriter writer(&sink);
    if (!writer.ok()) return Error{ErrorCode::Io, "libpng cannot start a PNG stream"};
    png_set_write_fn(writer.png(), &sink, onWrite, onFlush);
    const WriteJob job{
        picture.width, picture.height,  layout.bitDepth,         static_cast<int>(layout.colourType),
        &rows,         pointers.data(), layout.transparencyChunk};
    if (!writeAll(writer.png(), writer.info(), &job)) {
      // The flag separates a failed allocation in append from libpng's other errors, since both
      // arrive through the same jump.
      return Error{sink.outOfMemory ? ErrorCode::OverLimit : ErrorCode::Malformed,
                   std::string("PNG stream: ") + sink.error.message};
    }
    return out;
  } catch (const std::bad_alloc&) {
    return Error{ErrorCode::OverLimit, "no memory for the PNG stream"};
  }
}

}  // namespace glyph
