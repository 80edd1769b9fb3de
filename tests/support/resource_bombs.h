#pragma once
// Small hostile modules written by test code: a few KB each that ask for gigabytes of
// pixels or millions of group entries, by naming the same bytes again and again.
#include <cstdint>
#include <vector>

namespace glyph::test {

// A packed RLE8 bitmap of width x height whose stream is only its end-of-bitmap code: every
// pixel is palette index 0. It describes width * height bytes of pixels in about 1 KB.
std::vector<uint8_t> rle8Bomb(int32_t width, int32_t height);

// A 1-bit grey PNG of width x height, all black: a few KB that decode to 4 bytes a pixel.
std::vector<uint8_t> greyPngBomb(uint32_t width, uint32_t height);

// A PE module with `names` bitmaps (RT_BITMAP 1, 2, ...) whose data entries all point at the
// one packed bitmap given.
std::vector<uint8_t> moduleOfSharedBitmaps(const std::vector<uint8_t>& packed, uint16_t names);

// A PE module with icon image 1 and `groups` icon groups (1, 2, ...) whose data entries all
// point at one group directory of `entries` entries, each naming image 1 (32x32) at its full length.
std::vector<uint8_t> moduleOfSharedGroups(const std::vector<uint8_t>& image, uint16_t groups,
                                          uint16_t entries);

// A PE module with icon images 1, 2, ... (one for each of images) and `groups` icon groups
// (1, 2, ...) whose data entries all point at one group directory naming each image once,
// 32x32 at its full length: what a linker that folds identical resource data makes of groups
// that list the same icons.
std::vector<uint8_t> moduleOfGroupsOnOneDirectory(const std::vector<std::vector<uint8_t>>& images,
                                                  uint16_t groups);

// A PE module of `names` animated cursor resources (RT_ANICURSOR 1, 2, ...) whose data
// entries all point at the one animation given, as a linker that folds identical data makes
// them.
std::vector<uint8_t> moduleOfSharedAnimations(const std::vector<uint8_t>& ani, uint16_t names);

// A sound PE module with icon image 1 and `groups` icon groups of their own, each with one
// entry naming image 1.
std::vector<uint8_t> moduleOfDistinctGroups(const std::vector<uint8_t>& image, uint16_t groups);

// A compiled resource file (.res) of `names` bitmaps (RT_BITMAP 1, 2, ...), each a copy of
// the packed bitmap given: a resource file shares no data, so its bombs are copies.
std::vector<uint8_t> resourceFileOfBitmaps(const std::vector<uint8_t>& packed, uint16_t names);

// A compiled resource file with icon image 1 and `groups` icon groups (1, 2, ...), each a
// directory of `entries` entries naming image 1 (32x32) at its full length.
std::vector<uint8_t> resourceFileOfGroups(const std::vector<uint8_t>& image, uint16_t groups,
                                          uint16_t entries);

}  // namespace glyph::test
