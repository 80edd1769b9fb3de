#pragma once
// The program's own pictures: toolbar bitmap 128 and icon 128, read through the program's
// own bitmap and icon readers.
#include <QIcon>
#include <QImage>

namespace glyph {

// The 48 x 15 strip of the toolbar's button pictures; null if it cannot be read.
QImage LoadToolbarBitmap();

// Icon 128 in every size it holds: from glyphcrate.ico in the program's data folder, or
// else from icon group 128 of the sample module there. Null when neither can be read.
QIcon LoadProgramIcon();

}  // namespace glyph
