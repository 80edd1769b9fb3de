#pragma once
// The texts of the status bar's message and colour panes, character for character, in the
// window's language (the kind names and patterns below are the Chinese source texts).
#include <cstdint>
#include <string>

#include "model/image_item.h"

namespace glyph {

// "位图", "图标", "光标", or empty for any other kind: the source texts, untranslated.
const char* KindName(ImageKind kind);

// "类型: %s, %d X %d, %dbpp, 来自于文件: %s", the kind translated; a cursor's text names its
// hotspot before the file.
std::string SelectionText(const ImageItem& item);

// The summary of what a filter value shows, from the counts of the four lists; empty for a
// value outside the five filters. All pictures count the cursors only when there are some.
std::string SummaryText(int32_t displayFilter, int32_t icons, int32_t standardIcons, int32_t bitmaps,
                        int32_t cursors = 0);

// "RGB = (%d %d %d)"
std::string ColourText(int red, int green, int blue);

}  // namespace glyph
