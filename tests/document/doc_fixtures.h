#pragma once
// Small icon and bitmap files built in code for the document's tests; the items made
// directly in the image table come from the shared builders.
#include <cstdint>
#include <string>
#include <vector>

#include "model/image_item.h"
#include "support/item_builders.h"  // the items themselves

namespace glyph::test {

// A .bmp file: 24 bits, bottom-up, one colour.
std::vector<unsigned char> BmpFileBytes(int32_t width, int32_t height, uint8_t shade = 0x80);
// An .ico file of 24-bit images, one per size given, fully opaque.
std::vector<unsigned char> IcoFileBytes(const std::vector<int32_t>& sizes);

// The image count of an icon file's header, or -1 when the file is not an icon file.
int IconFileImageCount(const std::string& path);

}  // namespace glyph::test
