#include "formats/images/rgba_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyph {
namespace {

uint32_t proportional(uint32_t side, uint32_t longer, uint32_t target) {
  const uint64_t scaled = (uint64_t{side} * target + longer / 2) / longer;
  return static_cast<uint32_t>(std::max<uint64_t>(1, scaled));
}

// The source pixels that output pixel o covers along one axis, and how much of each.
struct Span {
  uint32_t first = 0;
  std::vector<float> weights;
};

std::vector<Span> coverage(uint32_t from, uint32_t to) {
  std::vector<Span> spans(to);
  const double scale = static_cast<double>(from) / to;
  for (uint32_t o = 0; o < to; ++o) {
    const double start = o * scale;
    const double end = std::min<double>(from, (o + 1) * scale);
    Span& span = spans[o];
    span.first = static_cast<uint32_t>(start);
    for (uint32_t i = span.first; i < from && i < end; ++i) {
      const double w = std::min<double>(end, i + 1.0) - std::max<double>(start, i);
      if (w > 0) span.weights.push_back(static_cast<float>(w / scale));
    }
  }
  return spans;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// One source row at the output width, premultiplied: (r*a, g*a, b*a, a), alpha from 0 to 1.
void shrinkRow(const uint8_t* src, const std::vector<Span>& across, float* out) {
  for (const Span& span : across) {
    float r = 0, g = 0, b = 0, a = 0;
    for (size_t k = 0; k < span.weights.size(); ++k) {
      const uint8_t* p = src + (size_t{span.first} + k) * 4;
      const float wa = span.weights[k] * (static_cast<float>(p[3]) / 255.0f);
      r += wa * static_cast<float>(p[0]);
      g += wa * static_cast<float>(p[1]);
      b += wa * static_cast<float>(p[2]);
      a += wa;
    }
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
    out += 4;
  }
}

// sourceRow(y) gives source row y; it is asked for rows in order, a row shared by two output
// rows twice in a row.
template <class SourceRow>
RgbaPixels areaAverage(uint32_t inWidth, uint32_t inHeight, SourceRow sourceRow, uint32_t width,
                       uint32_t height) {
  const std::vector<Span> across = coverage(inWidth, width);
  const std::vector<Span> down = coverage(inHeight, height);

  RgbaPixels result;
  result.width = width;
  result.height = height;
  result.rgba.resize(size_t{width} * height * 4);
  // Row by row, so that only two rows of the output's width are ever held; a source row
  // that two output rows share is shrunk twice.
  std::vector<float> shrunk(size_t{width} * 4);
  std::vector<float> sum(size_t{width} * 4);
  for (uint32_t y = 0; y < height; ++y) {
    const Span& span = down[y];
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (size_t k = 0; k < span.weights.size(); ++k) {
      shrinkRow(sourceRow(static_cast<uint32_t>(span.first + k)), across, shrunk.data());
      const float w = span.weights[k];
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += w * shrunk[i];
    }
    uint8_t* out = result.row(y);
    for (uint32_t x = 0; x < width; ++x, out += 4) {
      const float* p = sum.data() + size_t{x} * 4;
      // Back to straight alpha: the colour is the alpha-weighted mean of what is covered.
      if (p[3] <= 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      out[0] = toByte(p[0] / p[3]);
      out[1] = toByte(p[1] / p[3]);
      out[2] = toByte(p[2] / p[3]);
      out[3] = toByte(p[3] * 255.0f);
    }
  }
  return result;
}

RgbaPixels nearestNeighbour(const RgbaPixels& in, uint32_t factor) {
  RgbaPixels result;
  result.width = in.width * factor;
  result.height = in.height * factor;
  result.rgba.resize(size_t{result.width} * result.height * 4);
  for (uint32_t y = 0; y < result.height; ++y) {
    const uint8_t* src = in.row(y / factor);
    uint8_t* out = result.row(y);
    for (uint32_t x = 0; x < result.width; ++x, out += 4) {
      const uint8_t* p = src + size_t{x / factor} * 4;
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
      out[3] = p[3];
    }
  }
  return result;
}

}  // namespace

ScaledSize fittedSize(uint32_t width, uint32_t height, uint32_t size) {
  if (width == 0 || height == 0 || size == 0) return {width, height};
  const uint32_t longer = std::max(width, height);
  if (longer > size) {
    return {proportional(width, longer, size), proportional(height, longer, size)};
  }
  const uint32_t factor = size / longer;
  return {width * factor, height * factor};
}

RgbaPixels scaleToFit(const RgbaPixels& picture, uint32_t size) {
  const ScaledSize target = fittedSize(picture.width, picture.height, size);
  if (target.width == picture.width && target.height == picture.height) return picture;
  if (target.width > picture.width) return nearestNeighbour(picture, target.width / picture.width);
  const auto row = [&picture](uint32_t y) { return picture.row(y); };
  return areaAverage(picture.width, picture.height, row, target.width, target.height);
}

RgbaPixels scaleRowsToFit(uint32_t width, uint32_t height, const RgbaRowReader& row, uint32_t size) {
  if (std::max(width, height) <= size) {
    RgbaPixels whole;
    whole.width = width;
    whole.height = height;
    whole.rgba.resize(size_t{width} * height * 4);
    for (uint32_t y = 0; y < height; ++y) row(y, whole.row(y));
    return scaleToFit(whole, size);
  }
  // One source row at a time, kept while the next output row starts on it.
  std::vector<uint8_t> buffer(size_t{width} * 4);
  uint32_t held = UINT32_MAX;
  const auto sourceRow = [&](uint32_t y) -> const uint8_t* {
    if (y != held) {
      row(y, buffer.data());
      held = y;
    }
    return buffer.data();
  };
  const ScaledSize target = fittedSize(width, height, size);
  return areaAverage(width, height, sourceRow, target.width, target.height);
}

}  // namespace glyph
