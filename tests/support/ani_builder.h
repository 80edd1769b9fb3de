#pragma once
// Animated cursor files built in code, chunk by chunk, so that any size, count or order can
// be set wrong: a chunk is its id, its size (the data's length unless one is given) and its
// data with the pad byte of an odd length.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/byte_builder.h"
#include "support/ico_builder.h"

namespace glyph::test {

using RiffBytes = std::vector<uint8_t>;

inline RiffBytes riffChunk(const char (&id)[5], const RiffBytes& data, int64_t size = -1) {
  RiffBytes out(id, id + 4);
  put32(out, size < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(size));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) out.push_back(0);
  return out;
}

inline RiffBytes joined(std::initializer_list<RiffBytes> parts) {
  RiffBytes out;
  for (const RiffBytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A LIST (or RIFF) chunk of the given type around chunks already built.
inline RiffBytes riffList(const char (&type)[5], const RiffBytes& chunks, const char (&id)[5] = "LIST",
                          int64_t size = -1) {
  RiffBytes data(type, type + 4);
  data.insert(data.end(), chunks.begin(), chunks.end());
  return riffChunk(id, data, size);
}

inline RiffBytes riffFile(const RiffBytes& chunks, const char (&form)[5] = "ACON", int64_t size = -1) {
  return riffList(form, chunks, "RIFF", size);
}

struct AniHeaderFields {
  uint32_t cbSize = 36;
  uint32_t frames = 0;
  uint32_t steps = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitCount = 0;
  uint32_t planes = 0;
  uint32_t rate = 0;
  uint32_t flags = 1;
};

inline RiffBytes aniHeaderChunk(const AniHeaderFields& h) {
  RiffBytes data;
  for (uint32_t v : {h.cbSize, h.frames, h.steps, h.width, h.height, h.bitCount, h.planes, h.rate, h.flags})
    put32(data, v);
  return riffChunk("anih", data);
}

inline RiffBytes valuesChunk(const char (&id)[5], std::initializer_list<uint32_t> values) {
  RiffBytes data;
  for (uint32_t v : values) put32(data, v);
  return riffChunk(id, data);
}

// A small icon file of one entry whose image is `bytes` bytes of filler: the animation's
// layer reads only the directory, so its frames need no pixels.
inline RiffBytes tinyIconFile(uint8_t filler, size_t bytes = 5, uint16_t type = 1) {
  IcoEntry entry;
  entry.width = 16;
  entry.height = 16;
  entry.bitCount = 32;
  entry.image.assign(bytes, filler);
  return buildIcoFile({entry}, type);
}

// A whole animated cursor of frames (icon or cursor files), its steps given by sequence
// (frame i at step i when empty) and their rates (none: every step at defaultRate).
inline RiffBytes aniFile(const std::vector<RiffBytes>& frames, const std::vector<uint32_t>& sequence = {},
                         const std::vector<uint32_t>& rates = {}, uint32_t defaultRate = 10) {
  const size_t steps = sequence.empty() ? frames.size() : sequence.size();
  AniHeaderFields header;
  header.frames = static_cast<uint32_t>(frames.size());
  header.steps = static_cast<uint32_t>(steps);
  header.rate = defaultRate;
  header.flags = sequence.empty() ? 1 : 3;
  RiffBytes chunks = aniHeaderChunk(header);
  const auto values = [](const char(&id)[5], const std::vector<uint32_t>& list) {
    RiffBytes data;
    for (uint32_t v : list) put32(data, v);
    return riffChunk(id, data);
  };
  if (!rates.empty()) chunks = joined({chunks, values("rate", rates)});
  if (!sequence.empty()) chunks = joined({chunks, values("seq ", sequence)});
  RiffBytes list;
  for (const RiffBytes& frame : frames) list = joined({list, riffChunk("icon", frame)});
  return riffFile(joined({chunks, riffList("fram", list)}));
}

}  // namespace glyph::test
