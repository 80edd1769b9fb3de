#pragma once
// The line of the one-file save's dialog where the user asks for icon sets: the sides of the
// icons to make from every picture shown, "16,24,32,48,64,256", as the command line's --sizes.
#include <QString>
#include <cstdint>
#include <vector>

#include "framework/file_dialogs.h"

namespace glyph {

// The sides in text, read as --sizes reads them, spaces around each side allowed; empty
// when the text is empty or unsound.
std::vector<uint32_t> IconSetSidesOf(const QString& text);

// The line with its label, its hint and its check (empty: the icons are saved as they are).
SaveDialogLine IconSetLine();

}  // namespace glyph
