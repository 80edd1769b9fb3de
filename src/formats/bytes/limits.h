#pragma once
// The limits for hostile input, in one place. Every decoder checks its header against them
// before it allocates anything.
#include <cstddef>
#include <cstdint>

namespace glyph::limits {

// No picture wider or higher than this.
inline constexpr uint32_t kMaxImageSide = 16384;
// No single buffer larger than this (and never more than the data can supply).
inline constexpr uint64_t kMaxBufferBytes = 256ull * 1024 * 1024;
// The colour rows of one picture, at most: what the readers accept and, so that every picture
// that loads can be saved again, what the writers must write (an icon's mask comes on top).
inline constexpr uint64_t kMaxColourBytes = kMaxBufferBytes;
// A resource directory has exactly three levels: type, name, language.
inline constexpr unsigned kResourceTreeLevels = 3;
// sourcePath and the platform path buffers: 259 bytes of text and a terminating zero.
inline constexpr size_t kMaxPathBytes = 259;

}  // namespace glyph::limits
