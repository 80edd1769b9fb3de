#pragma once
// The picture a file manager shows for a module, an icon file or a bitmap file, brought to
// a thumbnail's size. Only what is needed is read: for a module the directory and one icon
// group, for an icon file its directory; then one image.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bytes/byte_view.h"
#include "formats/images/rgba_pixels.h"

namespace glyph::thumb {

// One image of an icon group or icon file, as its directory entry describes it.
struct IconCandidate {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitCount = 0;
};

// The order in which images are tried for a thumbnail of size: first those at least size on
// their longer side, smallest first and deepest first among equals; then the others,
// largest first and deepest first among equals. Equal ones keep directory order. The first
// one that decodes is shown.
std::vector<size_t> PreferenceOrder(const std::vector<IconCandidate>& candidates, uint32_t size);

// The work one FilePicture did, for those who watch its cost.
struct PictureWork {
  uint32_t imagesDecoded = 0;  // each image at most once, however many entries name it
};

// What the file shows, at its own size: a module's first icon group (the program's icon),
// an icon file's images, a bitmap file's bitmap. The kind is told by the file's first bytes.
// Refused when the file cannot be read or holds no icon that can be decoded.
Result<RgbaPixels> FilePicture(const std::string& path, uint32_t size, PictureWork* work = nullptr);

// FilePicture scaled to size and encoded as PNG. The picture is scaled from its rows, so any
// picture that the readers take makes a thumbnail, however large its RGBA would be whole.
Result<std::vector<uint8_t>> MakeThumbnail(const std::string& path, uint32_t size);

}  // namespace glyph::thumb
