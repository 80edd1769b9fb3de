#pragma once
// save-one-file --sizes: the pictures the filter shows give way, for the command's length, to
// an icon set made from each of them.
#include <cstdint>
#include <vector>

#include "document/glyphcrate_doc.h"
#include "held_pictures.h"

namespace glyph::cli {

class IconSetsInPlace {
 public:
  // Takes every picture off the document's lists and puts in the icons made from those that
  // filter shows, an icon set (a group) each; the document owns the new icons.
  // failedPictures tells how many pictures gave no set.
  IconSetsInPlace(CGlyphcrateDoc& doc, DisplayFilter filter, const std::vector<uint32_t>& sides,
                  int32_t& failedPictures);
  // When it ends the pictures go back, behind the new icons, so that the document still
  // releases each handle once.

 private:
  HeldPictures held_;
};

}  // namespace glyph::cli
