#include "view/status_texts.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "document/display_filter.h"

namespace glyph {
namespace {

// printf into a string of any length (a source path may be long).
[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string out;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
    out.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  return out;
}

}  // namespace

const char* KindName(ImageKind kind) {
  switch (kind) {
    case ImageKind::Bitmap:
      return "位图";
    case ImageKind::Icon:
      return "图标";
    case ImageKind::Cursor:
      return "光标";
  }
  return "";
}

std::string SelectionText(const ImageItem& item) {
  const std::string path(item.SourcePath());
  return format("类型: %s, %d X %d, %dbpp, 来自于文件: %s", KindName(item.kind), int{item.width},
                int{item.height}, int{item.planes} * int{item.bitCount}, path.c_str());
}

std::string SummaryText(int32_t displayFilter, int32_t icons, int32_t standardIcons, int32_t bitmaps) {
  switch (static_cast<DisplayFilter>(displayFilter)) {
    case DisplayFilter::StandardIconsOnly:
      return format("显示类型: 仅标准图标.   标准图标个数: %d", standardIcons);
    case DisplayFilter::AllImages:
      return format("显示类型: 所有图像.   图像个数 : %d (%d 个图标, %d 个位图)", icons + bitmaps, icons,
                    bitmaps);
    case DisplayFilter::BitmapsOnly:
      return format("显示类型: 仅所有位图.   位图个数 : %d", bitmaps);
    case DisplayFilter::IconsOnly:
      return format("显示类型: 仅所有图标.   图标个数 : %d", icons);
  }
  return {};
}

std::string ColourText(int red, int green, int blue) {
  return format("RGB = (%d %d %d)", red, green, blue);
}

}  // namespace glyph
