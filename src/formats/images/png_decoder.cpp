#include "formats/images/png_decoder.h"

#include <png.h>

#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/bytes/byte_reader.h"
#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/images/png_errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glyph {
namespace {

// Deflate cannot expand its input more than 1032 times; a header that promises more pixel
// bytes than the whole file could inflate to is refused before anything is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;
// Text, profile and other ancillary chunks are skipped; their buffers are capped anyway.
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024 * 1024;

void copyOut(ByteReader& reader, png_bytep out, size_t length) {
  auto bytes = reader.bytes(length);
  if (bytes) std::memcpy(out, bytes->data(), length);
}

void onRead(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<ByteReader*>(png_get_io_ptr(png));
  // Checked before any object with a destructor exists here: png_error leaves by longjmp.
  if (reader->remaining() < length) png_error(png, "data ends inside the PNG stream");
  copyOut(*reader, out, length);
}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
};

// The three steps that libpng may leave by longjmp. Each holds nothing that needs a
// destructor, so that leaving it that way is sound.
bool readHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &header->width, &header->height, &header->bitDepth, &header->colourType,
               &header->interlace, nullptr, nullptr);
  return true;
}

// Asks libpng for 32-bit rows. An 8-bit RGBA picture, the usual kind in icons, comes as it
// is stored, with no transform at all, and its red and blue swap places in the pass that
// builds the mask (finishRow). Every other kind is expanded to BGRA by libpng itself.
// Tells whether red and blue are still to be swapped; nothing when libpng refuses.
std::optional<bool> setUpRows(png_structp png, png_infop info, const Header* header) {
  if (setjmp(png_jmpbuf(png))) return std::nullopt;
  const bool asStored = header->colourType == PNG_COLOR_TYPE_RGB_ALPHA && header->bitDepth == 8;
  if (!asStored) {
    png_set_expand(png);  // palette to colours, small greys to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if ((header->colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    const bool alpha = (header->colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                       png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (!alpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(header->width) * 4) return std::nullopt;
  return asStored;
}

// Where the rows of one picture go: colour rows and mask rows, both held bottom-up.
struct Target {
  uint8_t* colour = nullptr;
  uint8_t* mask = nullptr;
  size_t colourStride = 0;
  size_t maskStride = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool redFirst = false;  // RGBA as stored: red and blue are still to be swapped

  // Row y counted from the top, as PNG rows run.
  uint8_t* colourRow(uint32_t y) const { return colour + colourStride * (height - 1 - y); }
  uint8_t* maskRow(uint32_t y) const { return mask + maskStride * (height - 1 - y); }
};

// Red and blue trade places in every pixel of a row, a 4-byte word at a time so that the
// compiler can make vector code of it; green and alpha keep their bytes.
void swapRedBlue(uint8_t* pixels, uint32_t width) {
  static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
  constexpr uint32_t kKept = std::endian::native == std::endian::little ? 0xFF00FF00u : 0x00FF00FFu;
  for (uint8_t *p = pixels, *end = pixels + size_t{4} * width; p != end; p += 4) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    v = (v & kKept) | std::rotl(v & ~kKept, 16);
    std::memcpy(p, &v, sizeof v);
  }
}

// The mask byte of up to 8 pixels: a bit set where alpha is 0, the first pixel in the top bit.
uint8_t clearBits(const uint8_t* pixel, uint32_t count) {
  unsigned bits = 0;
  for (uint32_t k = 0; k < count; ++k) bits |= unsigned{pixel[4 * k + 3] == 0} << (7 - k);
  return static_cast<uint8_t>(bits);
}

// The bits of a byte in the opposite order.
constexpr std::array<uint8_t, 256> kReversedBits = [] {
  std::array<uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned r = 0;
    for (unsigned bit = 0; bit < 8; ++bit) r |= ((v >> bit) & 1u) << (7 - bit);
    table[v] = static_cast<uint8_t>(r);
  }
  return table;
}();

#if defined(__SSE2__)
// Red and blue trade places in the four pixels of a vector.
__m128i swapRedBlue4(__m128i v) {
  const __m128i kept = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  const __m128i low = _mm_set1_epi32(0xFF);
  const __m128i moved = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                     _mm_slli_epi32(_mm_and_si128(v, low), 16));
  return _mm_or_si128(_mm_and_si128(v, kept), moved);
}

// Bit i set where pixel i of the vector has alpha 0 (alpha is the top byte of each lane).
int clearLanes(__m128i v) {
  const __m128i transparent = _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_setzero_si128());
  return _mm_movemask_ps(_mm_castsi128_ps(transparent));
}

// Eight pixels: red and blue swapped when asked, and their mask byte.
uint8_t finishEight(uint8_t* pixel, bool swap) {
  auto* first = reinterpret_cast<__m128i*>(pixel);
  auto* second = reinterpret_cast<__m128i*>(pixel + 16);
  __m128i a = _mm_loadu_si128(first);
  __m128i b = _mm_loadu_si128(second);
  if (swap) {
    a = swapRedBlue4(a);
    b = swapRedBlue4(b);
    _mm_storeu_si128(first, a);
    _mm_storeu_si128(second, b);
  }
  return kReversedBits[static_cast<size_t>(clearLanes(a) | clearLanes(b) << 4)];
}
#else
uint8_t finishEight(uint8_t* pixel, bool swap) {
  if (swap) swapRedBlue(pixel, 8);
  return clearBits(pixel, 8);
}
#endif

// Makes a row that libpng has just written final while it is still in cache, eight pixels
// at a time. The mask row is written whole, its padding bytes as zeros: the buffers start
// uninitialised.
void finishRow(const Target& target, uint32_t y) {
  uint8_t* pixels = target.colourRow(y);
  uint8_t* mask = target.maskRow(y);
  uint8_t* const maskEnd = mask + target.maskStride;
  const uint32_t whole = target.width / 8;
  for (uint32_t i = 0; i < whole; ++i, pixels += 32) *mask++ = finishEight(pixels, target.redFirst);
  if (const uint32_t rest = target.width % 8; rest != 0) {
    if (target.redFirst) swapRedBlue(pixels, rest);
    *mask++ = clearBits(pixels, rest);
  }
  std::memset(mask, 0, static_cast<size_t>(maskEnd - mask));
}

// A plain picture's rows are finished one by one as they arrive. An interlaced picture is
// whole only after its last pass, so its rows are finished then; rows (interlaced only)
// holds its colour rows top-down for libpng.
bool readRows(png_structp png, const Target* target, bool interlaced, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (interlaced) {
    png_read_image(png, rows);
    for (uint32_t y = 0; y < target->height; ++y) finishRow(*target, y);
  } else {
    for (uint32_t y = 0; y < target->height; ++y) {
      png_read_row(png, target->colourRow(y), nullptr);
      finishRow(*target, y);
    }
  }
  return true;
}

class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error_, keepPngError, ignorePngWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngReader() { png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool ready() const { return png_ != nullptr && info_ != nullptr; }
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }
  std::string message(const char* step) const {
    return std::string("PNG ") + step + ": " + (error_.message[0] ? error_.message : "unreadable");
  }

 private:
  PngErrorText error_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Bytes of pixel data at the PNG's own depth, without filter bytes: a lower bound of what
// the compressed stream must inflate to.
uint64_t storedPixelBytes(const Header& header) {
  uint64_t channels = 1;
  switch (header.colourType) {
    case PNG_COLOR_TYPE_RGB:
      channels = 3;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      channels = 2;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      channels = 4;
      break;
    default:
      break;
  }
  const uint64_t bitsPerPixel = channels * static_cast<uint64_t>(header.bitDepth);
  const uint64_t rowBytes = (bitsPerPixel * header.width + 7) / 8;
  return rowBytes * header.height;
}

Status checkHeader(const Header& header, ByteView data) {
  if (header.width == 0 || header.height == 0 || header.width > limits::kMaxImageSide ||
      header.height > limits::kMaxImageSide) {
    return Error{ErrorCode::OverLimit, "PNG header: " + std::to_string(header.width) + " x " +
                                           std::to_string(header.height) + " pixels"};
  }
  const uint64_t bytes = uint64_t{header.width} * header.height * 4;
  if (bytes > limits::kMaxColourBytes) {
    return Error{ErrorCode::OverLimit, "PNG header: " + std::to_string(bytes) + " bytes of pixels"};
  }
  if (storedPixelBytes(header) > data.size() * kMaxInflateRatio) {
    return Error{ErrorCode::Truncated, "PNG header: " + std::to_string(header.width) + " x " +
                                           std::to_string(header.height) + " pixels cannot come from " +
                                           std::to_string(data.size()) + " bytes"};
  }
  return Ok();
}

void skipAncillaryChunks(png_structp png) {
  static const png_byte kSkipped[] = {'i', 'C', 'C', 'P', 0, 't', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0,
                                      'i', 'T', 'X', 't', 0, 's', 'P', 'L', 'T', 0, 'e', 'X', 'I', 'f', 0};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
}

}  // namespace

Result<IconImage> decodePng(ByteView data) {
  PngReader reader;
  if (!reader.ready()) return Error{ErrorCode::Io, "PNG: libpng could not start"};
  ByteReader source(data);
  png_set_read_fn(reader.png(), &source, onRead);
  png_set_chunk_malloc_max(reader.png(), kMaxChunkBytes);
  skipAncillaryChunks(reader.png());

  Header header;
  if (!readHeader(reader.png(), reader.info(), &header)) {
    return Error{ErrorCode::Malformed, reader.message("header")};
  }
  if (auto checked = checkHeader(header, data); !checked) return checked.error();
  const std::optional<bool> redFirst = setUpRows(reader.png(), reader.info(), &header);
  if (!redFirst) return Error{ErrorCode::Unsupported, reader.message("format")};

  Dib colour;
  colour.width = static_cast<int32_t>(header.width);
  colour.height = static_cast<int32_t>(header.height);
  colour.bitCount = 32;
  colour.hasAlpha = true;
  // Both buffers are left uninitialised: libpng writes every colour byte (32-bit rows have
  // no padding) and finishRow every mask byte. On failure neither is handed out.
  colour.bits.resize(size_t{colour.stride()} * header.height);
  Dib mask;
  mask.width = colour.width;
  mask.height = colour.height;
  mask.bitCount = 1;
  mask.palette = {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  mask.bits.resize(size_t{mask.stride()} * header.height);

  const Target target{colour.bits.data(), mask.bits.data(), colour.stride(), mask.stride(),
                      header.width,       header.height,    *redFirst};
  const bool interlaced = header.interlace != PNG_INTERLACE_NONE;
  std::vector<png_bytep> rows;
  if (interlaced) {
    rows.resize(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = target.colourRow(y);
  }
  if (!readRows(reader.png(), &target, interlaced, rows.data())) {
    return Error{ErrorCode::Malformed, reader.message("pixels")};
  }
  IconImage icon;
  icon.color = std::move(colour);
  icon.mask = std::move(mask);
  return icon;
}

}  // namespace glyph
