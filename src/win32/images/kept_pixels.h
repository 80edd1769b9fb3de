#pragma once
// Whether the pictures of new handles keep their pixels. A command that only lists the
// pictures reads nothing of them after the load but their sizes and depths, so it may
// have each one's pixels dropped as soon as it is decoded (it is still decoded whole: a
// picture that does not decode is refused, as in any load), by the decoding ahead on the
// workers and, for what was decoded in turn, by the handle made of it. The next picture
// decoded on that thread then reuses the memory, where keeping every picture would have
// the kernel find and clear fresh pages for all of them. Budgets are charged as ever.
#include "formats/images/dib.h"

namespace glyph {

// For the whole process, while no handle is being made; the default keeps them.
void SetDecodedPicturesKeepPixels(bool keep);
bool DecodedPicturesKeepPixels();

// The rows of the picture go, and the PNG it was decoded from; its size, depth, palette
// and masks stay.
void DropPixels(Dib& bitmap);
void DropPixels(IconImage& icon);

}  // namespace glyph
