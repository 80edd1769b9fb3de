#pragma once
// Pictures taken off the document's lists for the length of one command and put back, behind
// what the lists then hold, when it ends: the document still owns and releases every handle
// once, whatever the command did with its lists meanwhile.
#include "document/glyphcrate_doc.h"

namespace glyph::cli {

class HeldPictures {
 public:
  explicit HeldPictures(CGlyphcrateDoc& doc) : doc_(doc) {}
  ~HeldPictures();
  HeldPictures(const HeldPictures&) = delete;
  HeldPictures& operator=(const HeldPictures&) = delete;

  // The held list that stands for one of the document's; null for none.
  const ImageItemList* ListOf(ImageListId id) const;

  ImageItemList icons;
  ImageItemList standardIcons;  // shares its handles with icons, as the document's does
  ImageItemList bitmaps;
  ImageItemList cursors;

 private:
  CGlyphcrateDoc& doc_;
};

}  // namespace glyph::cli
