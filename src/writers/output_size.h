#pragma once
// What a save will put on disk, worked out before anything is encoded: every picture's size
// and depth are known, so a bitmap file's or an icon file's size follows from its layout and
// a PNG stored in a picture is copied as it is. Only a PNG that is still to be encoded has
// no size beforehand; it is counted at the least that any encoder can make of its rows, so
// that the figure never exceeds what is really written.
#include <cstdint>

#include "formats/bytes/result.h"
#include "model/image_item_list.h"
#include "writers/icon_file_options.h"
#include "writers/output_format.h"

namespace glyph {

struct OutputBytes {
  uint64_t least = 0;  // at least this many bytes are written
  bool exact = true;   // and exactly that many
};

// The file WriteItemAs(asked, item, ...) writes. A picture that cannot be read, or is too
// large for its format (a bitmap file's or an icon file's 32-bit sizes), counts 0 bytes: its
// writer refuses it before it writes anything.
OutputBytes OutputBytesOf(OutputFormat asked, const ImageItem& item, const IconFileOptions& options);
// The file WriteMultiIconFile(list, ...) writes. OverLimit when even its least size passes
// the 32-bit offsets of an icon file.
Result<OutputBytes> IconListFileBytes(const ImageItemList& list, const IconFileOptions& options);

// The least a PNG file of a width x height picture at bitsPerPixel can take: its signature,
// header, end and one data chunk, and its rows (a filter byte each) at deflate's greatest
// ratio of 1032 to 1. The smallest form a picture may be stored in has 1 bit a pixel.
uint64_t LeastPngBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel = 1);

}  // namespace glyph
