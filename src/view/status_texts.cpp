/*
 * Builds status-bar strings from an image item, a set of counts or a colour. The selection and
 * summary texts each pick a Chinese source pattern, look up its translation at the time of the
 * call, and then replace the numbered placeholders with values already turned into strings.
 * Because placeholders are numbered, a translation may reorder them without a change here. The
 * colour text skips translation and goes through a printf-style helper. Nothing is kept between
 * calls.
 */
#include "view/status_texts.h"

#include <QCoreApplication>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "document/display_filter.h"

namespace glyph {
namespace {

// printf into a string of any length (a source path may be long).
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  // Measuring the length uses up a va_list, so that pass runs on a copy and args stays fresh for
  // the pass that writes.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string out;
  // A negative length means a formatting error and zero means no text; both return an empty
  // string.
  if (length > 0) {
    // The extra byte holds the terminating NUL that vsnprintf writes; the assign below leaves it
    // out.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    out.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  return out;
}

// A text marked with the context "glyph::StatusTexts", in the window's language.
std::string Translated(const char* text) {
  return QCoreApplication::translate("glyph::StatusTexts", text).toStdString();
}

// The translated pattern with %1 to %9 replaced by the arguments in one pass: an argument's
// bytes (a path that is not UTF-8, a '%' in it) are put in exactly as they are.
std::string Filled(const char* pattern, std::initializer_list<std::string> arguments) {
  const std::string text = Translated(pattern);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // '1' maps to index 0, so in "%4bpp" the index is 3 and "bpp" follows as plain text. A '%' at
    // the very end gets SIZE_MAX, and "%0" wraps round to a huge value, so both fail the bounds
    // check and are copied literally.
    const size_t index = i + 1 < text.size() && text[i] == '%' ? static_cast<size_t>(text[i + 1] - '1')
                                                               : SIZE_MAX;
    if (index < arguments.size()) {
      out += arguments.begin()[index];
      // Steps over the digit; the loop's own increment steps over the '%'.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

const char* KindName(ImageKind kind) {
  switch (kind) {
    case ImageKind::Bitmap:
      // The macro only marks the literal for translation and returns it unchanged; SelectionText
      // does the lookup.
      return QT_TRANSLATE_NOOP("glyph::StatusTexts", "位图");
    case ImageKind::Icon:
      return QT_TRANSLATE_NOOP("glyph::StatusTexts", "图标");
    case ImageKind::Cursor:
      return QT_TRANSLATE_NOOP("glyph::StatusTexts", "光标");
  }
  return "";
}

std::string SelectionText(const ImageItem& item) {
  const std::string path(item.SourcePath());
  const char* kind = KindName(item.kind);
  if (item.kind == ImageKind::Cursor) {
    return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts",
                                    "类型: %1, %2 X %3, %4bpp, 热点: (%5, %6), 来自于文件: %7"),
                  {Translated(kind), std::to_string(item.width), std::to_string(item.height),
                   std::to_string(int{item.planes} * int{item.bitCount}), std::to_string(item.hotspotX),
                   std::to_string(item.hotspotY), path});
  }
  return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts", "类型: %1, %2 X %3, %4bpp, 来自于文件: %5"),
                {*kind != '\0' ? Translated(kind) : std::string(), std::to_string(item.width),
                 std::to_string(item.height), std::to_string(int{item.planes} * int{item.bitCount}), path});
}

std::string SummaryText(int32_t displayFilter, int32_t icons, int32_t standardIcons, int32_t bitmaps,
                        int32_t cursors) {
  switch (static_cast<DisplayFilter>(displayFilter)) {
    case DisplayFilter::StandardIconsOnly:
      return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts", "显示类型: 仅标准图标.   标准图标个数: %1"),
                    {std::to_string(standardIcons)});
    case DisplayFilter::AllImages:
      if (cursors > 0) {
        // Widened to 64 bits before adding, so three large counts cannot overflow. With 5 icons, 3
        // bitmaps and 2 cursors, %1 is 10; standard icons are not added.
        return Filled(
            QT_TRANSLATE_NOOP("glyph::StatusTexts",
                              "显示类型: 所有图像.   图像个数 : %1 (%2 个图标, %3 个位图, %4 个光标)"),
            {std::to_string(int64_t{icons} + bitmaps + cursors), std::to_string(icons),
             std::to_string(bitmaps), std::to_string(cursors)});
      }
      return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts",
                                      "显示类型: 所有图像.   图像个数 : %1 (%2 个图标, %3 个位图)"),
                    {std::to_string(icons + bitmaps), std::to_string(icons), std::to_string(bitmaps)});
    case DisplayFilter::BitmapsOnly:
      return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts", "显示类型: 仅所有位图.   位图个数 : %1"),
                    {std::to_string(bitmaps)});
    case DisplayFilter::IconsOnly:
      return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts", "显示类型: 仅所有图标.   图标个数 : %1"),
                    {std::to_string(icons)});
    case DisplayFilter::CursorsOnly:
      return Filled(QT_TRANSLATE_NOOP("glyph::StatusTexts", "显示类型: 仅所有光标.   光标个数 : %1"),
                    {std::to_string(cursors)});
  }
  return {};
}

std::string ColourText(int red, int green, int blue) { return format("RGB = (%d %d %d)", red, green, blue); }

}  // namespace glyph
