#pragma once
// A group of animated cursor frames into one animated cursor file (.ani).
//
// When every frame of the animation the group was read from is there, unchanged (its
// pictures are still the ones made from it), the file holds the frames' bytes, the steps and
// the texts as read: reading it back gives the same frames and steps. Otherwise (frames that
// could not be read were left out, or pictures were made anew) the frames that are there
// are written, in their places: their stored bytes where they are unchanged, else a cursor
// file made of the frame's pictures with their hotspots; the steps are those read that show
// a frame written, or, where none is left, one step per frame at the frame's rate.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/bytes/result.h"
#include "model/image_item_list.h"
#include "writers/output_size.h"
#include "writers/write_result.h"

namespace glyph {

// True when the list's first picture is a frame of an animated cursor: its group is written
// as an animated cursor file.
bool IsAnimationGroup(const ImageItemList& group);

// The bytes of the file for group: Malformed when it holds no frame, the encoder's errors.
Result<std::vector<uint8_t>> AnimatedCursorFileData(const ImageItemList& group);
// The size of that file; OverLimit (or another encoder's error) when it cannot be made.
Result<OutputBytes> AnimatedCursorFileBytes(const ImageItemList& group);
// Writes it; the target is as it was on a failure.
WriteResult WriteAnimatedCursorFile(const ImageItemList& group, const std::string& path);

}  // namespace glyph
