// Draws the project's own art and writes it as icon and bitmap files for the sample module:
//   make_sample_art <output folder>
// Every picture is drawn procedurally, supersampled, then stored at the depth its resource
// asks for: 32-bit images keep the alpha, palette images take the nearest palette colour
// and a 1-bit mask where the art is mostly transparent.
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The default value is fully transparent black, which the art functions return wherever they draw
// nothing.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

// A picture as a function of the unit square (u to the right, v downwards).
using Art = std::function<Rgba(float u, float v)>;

// Takes 0xRRGGBB: 0xC8893F gives 200/255, 137/255 and 63/255.
Rgba hex(uint32_t rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Paints top over bottom.
Rgba over(Rgba top, Rgba bottom) {
  // The colours are weighted by their share of the resulting alpha and divided by it, so the
  // result is straight alpha again. A half-transparent top over nothing keeps its own colour at
  // alpha 0.5. Two fully transparent inputs return early, since the division would be by zero.
  const float a = top.a + bottom.a * (1 - top.a);
  if (a <= 0) return {};
  auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Rgba lerp(Rgba x, Rgba y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Clamping finds the nearest point of the rectangle shrunk by radius on each side. Along the
// straight edges the distance to it is at most radius, so only the corners are cut. The radius
// must not exceed half of either side, or clamp would get its bounds in the wrong order.
bool inRoundRect(float u, float v, float x0, float y0, float x1, float y1, float radius) {
  if (u < x0 || u > x1 || v < y0 || v > y1) return false;
  const float cx = std::clamp(u, x0 + radius, x1 - radius);
  const float cy = std::clamp(v, y0 + radius, y1 - radius);
  return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
}

float distance(float u, float v, float x, float y) { return std::hypot(u - x, v - y); }

// --- The art ---------------------------------------------------------------------------

// The program's own icon: a wooden crate with a blue badge that carries a white "G".
Rgba crate(float u, float v) {
  // Later layers replace earlier ones, so the order of the tests is the order of painting.
  // Whatever no layer touches stays transparent.
  Rgba pixel;
  if (inRoundRect(u, v, 0.06f, 0.10f, 0.94f, 0.94f, 0.07f)) {
    pixel = hex(0x6B3F1D);  // frame
    if (inRoundRect(u, v, 0.15f, 0.19f, 0.85f, 0.85f, 0.02f)) {
      pixel = hex(0xC8893F);                                                    // boards
      // A seam fills the first 0.022 of every 0.165 in height, starting at 0.19, 0.355, 0.52 and
      // so on. The enclosing test keeps v at 0.19 or more, so fmod never sees a negative value.
      if (std::fmod(v - 0.19f, 0.165f) < 0.022f) pixel = hex(0x8E5A28);         // seams
      if (std::fabs((u - 0.15f) - (v - 0.19f)) < 0.05f) pixel = hex(0xA86F31);  // brace
    }
    if (v < 0.16f) pixel = hex(0x8A5529);  // lid edge catches less light
  }
  const float r = distance(u, v, 0.5f, 0.52f);
  // The badge is tested outside the frame's block and after it, so it covers boards, seams and
  // brace. Radii from 0.235 to 0.27 form its white rim.
  if (r < 0.27f) {
    pixel = r < 0.235f ? hex(0x2F6FD6) : hex(0xFFFFFF);
    // v grows downwards, so it is subtracted from the centre to make angles grow
    // counter-clockwise.
    const float angle = std::atan2(0.52f - v, u - 0.5f);  // counter-clockwise from the right
    // The letter is a ring with the angles from -0.1 to 0.9 radians cut out on the right; the bar
    // then fills in the stroke that reaches from the centre to the ring.
    const bool ring = r > 0.095f && r < 0.165f && !(angle > -0.1f && angle < 0.9f);
    const bool bar = u > 0.5f && u < 0.665f && v > 0.49f && v < 0.56f;
    if (ring || bar) pixel = hex(0xFFFFFF);
  }
  return pixel;
}

// A framed picture: sky, sun and two hills.
Rgba picture(float u, float v) {
  if (!inRoundRect(u, v, 0.04f, 0.12f, 0.96f, 0.88f, 0.04f)) return {};
  if (!inRoundRect(u, v, 0.10f, 0.18f, 0.90f, 0.82f, 0.01f)) return hex(0x505A66);
  // The sky's blend runs from 0 at the inner top edge, 0.18, to 1 at the bottom edge, 0.82, which
  // is 0.64 lower.
  Rgba pixel = lerp(hex(0x7EC8F2), hex(0xDDF1FB), (v - 0.18f) / 0.64f);
  if (distance(u, v, 0.70f, 0.36f) < 0.09f) pixel = hex(0xFFD23F);
  // A larger v is lower in the picture, so each hill fills everything below its wave. The hills
  // come after the sun and can hide it, and the second covers the first.
  if (v > 0.62f + 0.10f * std::sin(u * 6.0f)) pixel = hex(0x4C9A3A);
  if (v > 0.72f + 0.06f * std::cos(u * 9.0f + 1.0f)) pixel = hex(0x2F6E2A);
  return pixel;
}

// A five-pointed star with straight edges and a darker rim.
float starReach(float x, float y) {
  // Fold the angle into one half point: from a point (0) to the valley beside it (pi/5).
  const float half = 0.62831853f;
  // Subtracting a quarter turn makes one point face up. The remainder then brings each of the five
  // points into -pi/5..pi/5, and fabs mirrors the two halves. A direction of 90 degrees folds to
  // 0, 126 to 36 (a valley), and 162 to 0 again (the next point).
  const float angle = std::fabs(std::remainder(std::atan2(y, x) - 1.5707963f, 2 * half));
  const float r = std::hypot(x, y);
  const float px = r * std::cos(angle), py = r * std::sin(angle);
  // Distance to the edge from the point (R, 0) to the valley (r0 cos, r0 sin).
  const float R = 0.48f, r0 = 0.20f;
  const float vx = r0 * std::cos(half), vy = r0 * std::sin(half);
  const float ex = vx - R, ey = vy;
  // The cross product of the edge and the vector from the tip, divided by the edge's length, gives
  // a signed distance. At the star's centre it is 0.48 * 0.1176 / 0.339, about 0.166.
  return ((R - px) * ey + py * ex) / std::hypot(ex, ey);  // positive inside
}

Rgba star(float u, float v) {
  // The centre sits at v = 0.54, slightly low, because the upper point reaches 0.48 from it but
  // the two lower ones only about 0.39 downwards. The subtraction also turns v upwards, as
  // starReach expects.
  const float reach = starReach(u - 0.5f, 0.54f - v);
  if (reach < 0) return {};
  return reach < 0.04f ? hex(0xB8860B) : hex(0xFFCC22);
}

// A gear of eight teeth with a hole.
Rgba gear(float u, float v) {
  const float x = u - 0.5f, y = v - 0.5f;
  const float r = std::hypot(x, y);
  // The cosine of eight times the angle peaks eight times per turn. Staying above 0.3 gives each
  // tooth about 18 of its 45 degrees; between teeth the rim drops from 0.46 to 0.36.
  const float tooth = std::cos(std::atan2(y, x) * 8.0f) > 0.3f ? 0.46f : 0.36f;
  if (r > tooth || r < 0.13f) return {};
  return r < 0.19f ? hex(0x3C4650) : hex(0x8C98A4);
}

// An open folder.
Rgba folder(float u, float v) {
  // Painted from back to front: the paper covers the back, and the flap covers the lower part of
  // the paper.
  Rgba pixel;
  if (inRoundRect(u, v, 0.06f, 0.18f, 0.42f, 0.32f, 0.03f)) pixel = hex(0xD99A1E);  // tab
  if (inRoundRect(u, v, 0.06f, 0.26f, 0.94f, 0.86f, 0.04f)) pixel = hex(0xD99A1E);  // back
  if (v > 0.30f && v < 0.60f && u > 0.16f && u < 0.84f) pixel = hex(0xFFFFFF);      // paper
  // The lean is 0 at the flap's bottom, v = 0.86, and 0.10 at its top, v = 0.42. The left edge
  // moves by all of it and the right edge by a fifth.
  const float slant = 0.10f * (0.86f - v) / 0.44f;
  if (v > 0.42f && v < 0.86f && u > 0.06f + slant && u < 0.94f - slant * 0.2f) {
    pixel = lerp(hex(0xFFC845), hex(0xF2A81D), (v - 0.42f) / 0.44f);  // front flap
  }
  return pixel;
}

// --- Rendering -------------------------------------------------------------------------

struct Image {
  int width = 0, height = 0;
  std::vector<Rgba> pixels;  // rows top-down
  // The coordinates are not checked; they must lie inside the picture.
  const Rgba& at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Averages a 4 by 4 grid of samples for each pixel, which smooths the hard edges the art functions
// draw.
Image render(const Art& art, int width, int height) {
  constexpr int kSamples = 4;  // per axis
  Image image{width, height, std::vector<Rgba>(static_cast<size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba sum;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at 1/8, 3/8, 5/8 and 7/8 of a pixel, so u and v stay strictly between 0
          // and 1.
          const Rgba s = art((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                 static_cast<float>(width),
                             (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                 static_cast<float>(height));
          // Colours are weighted by alpha so that transparent samples, which are black, do not
          // darken an edge. If 8 of 16 samples are opaque white, the pixel is still pure white,
          // with alpha 8/16 = 0.5.
          sum.r += s.r * s.a;
          sum.g += s.g * s.a;
          sum.b += s.b * s.a;
          sum.a += s.a;
        }
      }
      Rgba& out = image.pixels[static_cast<size_t>(y * width + x)];
      // A pixel with no coverage keeps its transparent default, which also avoids dividing by
      // zero.
      if (sum.a > 0) out = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (kSamples * kSamples)};
    }
  }
  return image;
}

uint8_t byteOf(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

struct Color {
  uint8_t r, g, b;
};

// Sixteen colours chosen for this art, so that the 4-bit images still look like it.
const std::vector<Color>& palette16() {
  // There must be no more than sixteen entries, since packedDib puts each index into four bits.
  static const std::vector<Color> colors = {{0, 0, 0},     {255, 255, 255}, {107, 63, 29},   {200, 137, 63},
                                            {142, 90, 40}, {47, 111, 214},  {126, 200, 242}, {255, 210, 63},
                                            {76, 154, 58}, {47, 110, 42},   {80, 90, 102},   {140, 152, 164},
                                            {60, 70, 80},  {217, 154, 30},  {184, 134, 11},  {192, 192, 192}};
  return colors;
}

// A 6x6x6 colour cube and 40 greys.
const std::vector<Color>& palette256() {
  static const std::vector<Color> colors = [] {
    std::vector<Color> c;
    // The cube takes indexes 0 to 215, entry (r, g, b) being at 36r + 6g + b. Steps of 51 reach
    // exactly 255.
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          c.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                       static_cast<uint8_t>(b * 51)});
    // The greys run from 3 to 237 and bring the total to 256, the most a byte index can address.
    for (int i = 0; i < 40; ++i)
      c.push_back({static_cast<uint8_t>(3 + i * 6), static_cast<uint8_t>(3 + i * 6),
                   static_cast<uint8_t>(3 + i * 6)});
    return c;
  }();
  return colors;
}

const std::vector<Color>& paletteMono() {
  static const std::vector<Color> colors = {{0, 0, 0}, {255, 255, 255}};
  return colors;
}

// Compares squared distances with green weighted most and red least; alpha is ignored. The strict
// comparison lets the first of equal entries win: grey 51 is in both halves of the 256-colour
// palette, and the cube's index 43 is chosen over 224.
uint8_t nearest(const std::vector<Color>& palette, Rgba pixel) {
  const int r = byteOf(pixel.r), g = byteOf(pixel.g), b = byteOf(pixel.b);
  size_t best = 0;
  int bestDistance = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    const int dr = r - palette[i].r, dg = g - palette[i].g, db = b - palette[i].b;
    const int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

// Null means that the depth stores colours directly. Otherwise the pointer is to a static table
// and stays valid.
const std::vector<Color>* paletteFor(int bitCount) {
  switch (bitCount) {
    case 1:
      return &paletteMono();
    case 4:
      return &palette16();
    case 8:
      return &palette256();
    default:
      return nullptr;
  }
}

using Bytes = std::vector<uint8_t>;

// Low byte first, as icon and bitmap files require; bits above the sixteenth are dropped.
void put16(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void put32(Bytes& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// Rows are padded to a multiple of four bytes. A 1-bit row of 48 pixels needs 6 bytes but takes
// (48 + 31) / 32 * 4 = 8.
size_t strideOf(int width, int bitCount) { return static_cast<size_t>((width * bitCount + 31) / 32 * 4); }

// Header, palette and pixel rows bottom-up; heightFactor 2 for an icon image (mask follows).
Bytes packedDib(const Image& image, int bitCount, int heightFactor, Rgba background) {
  // Null for 24 and 32 bits, which the pixel loop handles before it looks up an index. Any other
  // depth must be 1, 4 or 8, because the lookup dereferences this pointer.
  const std::vector<Color>* palette = paletteFor(bitCount);
  const size_t stride = strideOf(image.width, bitCount);
  Bytes out;
  put32(out, 40);
  put32(out, static_cast<uint32_t>(image.width));
  // An icon's header counts the colour rows and the mask rows together, so a 32-pixel icon states
  // 64.
  put32(out, static_cast<uint32_t>(image.height * heightFactor));
  put16(out, 1);
  put16(out, static_cast<uint32_t>(bitCount));
  put32(out, 0);  // BI_RGB
  // Counts the colour rows only, even for an icon.
  put32(out, static_cast<uint32_t>(stride * static_cast<size_t>(image.height)));
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, palette != nullptr ? static_cast<uint32_t>(palette->size()) : 0);
  put32(out, 0);
  if (palette != nullptr) {
    for (const Color& c : *palette) {
      // Palette entries are stored blue first, with a reserved zero byte last.
      out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
  }
  // A positive height in the header means that the bottom row comes first, while Image keeps the
  // top row first.
  for (int y = image.height - 1; y >= 0; --y) {
    // Zeros serve as the padding, and let the indexes below be merged in with OR.
    Bytes row(stride, 0);
    for (int x = 0; x < image.width; ++x) {
      const Rgba pixel = image.at(x, y);
      const size_t ux = static_cast<size_t>(x);
      // Alpha is stored as it is, so the background plays no part at this depth.
      if (bitCount == 32) {
        row[ux * 4 + 0] = byteOf(pixel.b);
        row[ux * 4 + 1] = byteOf(pixel.g);
        row[ux * 4 + 2] = byteOf(pixel.r);
        row[ux * 4 + 3] = byteOf(pixel.a);
        continue;
      }
      const Rgba flat = over(pixel, background);
      if (bitCount == 24) {
        row[ux * 3 + 0] = byteOf(flat.b);
        row[ux * 3 + 1] = byteOf(flat.g);
        row[ux * 3 + 2] = byteOf(flat.r);
        continue;
      }
      // An icon's transparent pixels stay index 0 (black), as the mask expects.
      const uint8_t index = (heightFactor == 2 && pixel.a < 0.5f)
                                ? 0
                                : nearest(*palette, heightFactor == 2 ? pixel : flat);
      // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 2 starts at bit 8 and
      // goes into byte 1 shifted by 4; x = 3 starts at bit 12 and goes into the same byte shifted
      // by 0.
      const size_t bit = ux * static_cast<size_t>(bitCount);
      const int shift = 8 - bitCount - static_cast<int>(bit % 8);
      row[bit / 8] = static_cast<uint8_t>(row[bit / 8] | (index << shift));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// One icon image as icon files and icon resources store it: the colour DIB and the AND mask.
Bytes iconImage(const Image& image, int bitCount) {
  Bytes out = packedDib(image, bitCount, 2, {});
  // The mask has one bit per pixel and its own row padding, whatever the colour depth is.
  const size_t stride = strideOf(image.width, 1);
  for (int y = image.height - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < image.width; ++x) {
      // A set bit marks a transparent pixel; x = 10 sets 0x20 in byte 1. The 0.5 threshold has to
      // match packedDib's, so that palette pixels masked out here are the ones given index 0
      // there.
      if (image.at(x, y).a < 0.5f) row[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// libpng calls this with each piece of output; the io pointer is the vector that pngImage
// registered.
void appendPng(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

Bytes pngImage(const Image& image) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back to this setjmp, which
  // then returns non-zero. The null tests come first because png_jmpbuf needs a valid struct. An
  // empty result tells the caller that encoding failed.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendPng, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One buffer serves all rows. Unlike the DIB, PNG takes rows from the top down and red first;
  // both keep straight alpha.
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 4);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba p = image.at(x, y);
      const size_t i = static_cast<size_t>(x) * 4;
      row[i] = byteOf(p.r);
      row[i + 1] = byteOf(p.g);
      row[i + 2] = byteOf(p.b);
      row[i + 3] = byteOf(p.a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct IconSpec {
  int side;
  int bitCount;  // 4, 8, 32; 0 stores the image as PNG
};

// An icon file: directory, then the images in the order given.
Bytes iconFile(const Art& art, const std::vector<IconSpec>& specs) {
  // Every image is encoded before the directory is written, because each entry states its image's
  // size and offset.
  std::vector<Bytes> images;
  for (const IconSpec& form : specs) {
    const Image image = render(art, form.side, form.side);
    images.push_back(form.bitCount == 0 ? pngImage(image) : iconImage(image, form.bitCount));
  }
  Bytes out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<uint32_t>(specs.size()));
  // The first image follows the 6-byte header and the 16-byte entries: with three images it starts
  // at 54. Each later offset adds the size of the image before it, so both loops must keep the
  // same order.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    const IconSpec& form = specs[i];
    const int bitCount = form.bitCount == 0 ? 32 : form.bitCount;
    // The size field is one byte, and 0 stands for 256.
    out.push_back(static_cast<uint8_t>(form.side >= 256 ? 0 : form.side));
    out.push_back(static_cast<uint8_t>(form.side >= 256 ? 0 : form.side));
    // The colour count also has one byte; 0 is written for 8 bits and more.
    out.push_back(static_cast<uint8_t>(bitCount == 4 ? 16 : 0));
    out.push_back(0);
    put16(out, 1);
    put16(out, static_cast<uint32_t>(bitCount));
    put32(out, static_cast<uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}

Bytes bitmapFile(const Art& art, int width, int height, int bitCount, Rgba background) {
  const Bytes dib = packedDib(render(art, width, height), bitCount, 1, background);
  const std::vector<Color>* palette = paletteFor(bitCount);
  // Pixels follow the 14-byte file header, the 40-byte DIB header and the palette: 62 bytes in for
  // 1 bit, 1078 for 8 bits and 54 for 24.
  const uint32_t pixelOffset = 14 + 40 +
                               (palette != nullptr ? static_cast<uint32_t>(palette->size()) * 4 : 0);
  Bytes out = {'B', 'M'};
  put32(out, static_cast<uint32_t>(14 + dib.size()));
  put32(out, 0);
  put32(out, pixelOffset);
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

// Bitmap art: a banner with the crate, a gradient, a tile pattern and a 1-bit drawing.
Rgba banner(float u, float v) {
  Rgba pixel = lerp(hex(0x1E3C72), hex(0x2A5298), u);
  // The crate in a 48-pixel square at (6, 6) of the 200 x 60 banner, a rule beside it.
  const float cu = (u * 200.0f - 6.0f) / 48.0f, cv = (v * 60.0f - 6.0f) / 48.0f;
  // The crate is laid over the gradient rather than assigned, so the blue shows around its rounded
  // corners.
  if (cu >= 0 && cu < 1 && cv >= 0 && cv < 1) pixel = over(crate(cu, cv), pixel);
  if (u > 0.36f && u < 0.94f && std::fabs(v - 0.5f) < 0.03f) pixel = hex(0xFFFFFF);
  return pixel;
}

Rgba gradient(float u, float v) {
  // Blends two horizontal ramps vertically, so each corner of the picture has its own colour.
  const Rgba warm = lerp(hex(0xFF5E3A), hex(0xFFD23F), u);
  const Rgba cool = lerp(hex(0x2F6FD6), hex(0x7EC8F2), u);
  return lerp(warm, cool, v);
}

Rgba tiles(float u, float v) {
  // Splits the square into 6 by 6 cells; cx and cy number the cell, fu and fv give the place
  // within it. The joint lies along each cell's left and top edges, about one pixel wide at the
  // 48-pixel size used in main.
  const int cx = static_cast<int>(u * 6), cy = static_cast<int>(v * 6);
  const float fu = u * 6 - static_cast<float>(cx), fv = v * 6 - static_cast<float>(cy);
  if (fu < 0.12f || fv < 0.12f) return hex(0x505A66);
  return (cx + cy) % 2 == 0 ? hex(0xC8893F) : hex(0x6B3F1D);
}

// Black silhouettes of the crate and the star on white, side by side.
Rgba outline(float u, float v) {
  // Each half is stretched back to a full unit square. The shapes keep their proportions only in a
  // picture twice as wide as it is high, such as main's 64 by 32.
  const Rgba shape = u < 0.5f ? crate(u * 2.0f, v) : star(u * 2.0f - 1.0f, v);
  return shape.a > 0.5f ? hex(0x000000) : hex(0xFFFFFF);
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A stream that failed to open also fails this write, so the one test below covers both cases.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_art <output folder>\n");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  // A folder that already exists is accepted, and writeFile replaces files of the same name.
  std::filesystem::create_directories(outDir);

  const std::vector<IconSpec> every = {{48, 4},  {48, 8}, {48, 32}, {32, 4}, {32, 8},
                                       {32, 32}, {16, 4}, {16, 8},  {16, 32}};
  const Rgba white = hex(0xFFFFFF);
  // The initialiser draws and encodes all nine files in memory before the loop writes the first.
  const struct {
    const char* name;
    Bytes bytes;
  } files[] = {
      {"glyphcrate.ico", iconFile(crate, every)},
      {"picture.ico", iconFile(picture, {{16, 32}, {32, 8}, {32, 32}, {48, 32}, {256, 0}})},
      {"star.ico", iconFile(star, {{16, 4}, {16, 8}, {48, 8}, {48, 32}})},
      {"gear.ico", iconFile(gear, {{16, 4}, {32, 4}, {32, 8}})},
      {"folder.ico", iconFile(folder, {{16, 32}, {32, 32}, {48, 32}})},
      {"outline.bmp", bitmapFile(outline, 64, 32, 1, white)},
      {"tiles.bmp", bitmapFile(tiles, 48, 48, 4, white)},
      {"gradient.bmp", bitmapFile(gradient, 128, 32, 8, white)},
      {"banner.bmp", bitmapFile(banner, 200, 60, 24, white)},
  };
  for (const auto& file : files) {
    // The first failure ends the run with status 1 and leaves the files already written in place;
    // status 2 is kept for wrong usage.
    if (file.bytes.empty() || !writeFile(outDir / file.name, file.bytes)) {
      std::fprintf(stderr, "make_sample_art: cannot write %s\n", (outDir / file.name).c_str());
      return 1;
    }
  }
  // The program's icon for the desktop's icon theme: icon 128's art, drawn at each size.
  for (const int side : {16, 32, 48, 256}) {
    const std::filesystem::path path = outDir / ("glyphcrate-" + std::to_string(side) + ".png");
    const Bytes png = pngImage(render(crate, side, side));
    // Empty bytes mean that libpng failed, and are reported like a failed write.
    if (png.empty() || !writeFile(path, png)) {
      std::fprintf(stderr, "make_sample_art: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
