#pragma once
// The program's texts are Chinese: the application font falls back to a CJK face for every
// character that the default face lacks, so that no text shows as boxes.
class QFont;

namespace glyph {

inline constexpr const char* kCjkFontFamily = "WenQuanYi Micro Hei";

// font with the CJK face appended to its families.
QFont WithCjkFallback(const QFont& font);
// Sets the application font; QGuiApplication must exist.
void InstallApplicationFont();

}  // namespace glyph
