#pragma once
// One extracted picture: a plain, fixed-layout value copied whole wherever it is stored.
// Two copies share one platform handle; which list owns the handle is decided by the lists.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "formats/bytes/limits.h"
#include "model/image_origin.h"
#include "win32/win_types.h"

namespace glyph {

enum class ImageKind : uint8_t {
  Bitmap = 0,
  Icon = 1,
  Cursor = 2,  // an icon handle, with the hotspot that makes it a cursor
};

// Icons and cursors are held by icon handles alike.
constexpr bool HoldsIcon(ImageKind kind) { return kind == ImageKind::Icon || kind == ImageKind::Cursor; }

// The depth a colour count stands for, where a directory entry gives no bit count: 2 gives 1,
// 16 gives 4, 256 gives 8; every other count (0 and negative ones too) 32.
uint16_t BitCountFromColors(int32_t colors);

struct ImageItem {
  HANDLE32 handle = 0;  // an icon handle for Icon and Cursor, a bitmap handle for Bitmap; 0 = none
  ImageKind kind = ImageKind::Bitmap;
  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  // A cursor's hotspot: the pixel, from the top left, that points. 0 for the other kinds.
  uint16_t hotspotX = 0;
  uint16_t hotspotY = 0;
  char sourcePath[limits::kMaxPathBytes + 1] = {};  // UTF-8, zero-terminated
  int32_t groupIndex = 0;
  int32_t drawX = 0;
  int32_t drawY = 0;
  ImageOrigin origin;  // where in its source file the picture was stored

  // bitCount = BitCountFromColors(colors).
  void SetBitCountFromColors(int32_t colors);
  // Copies path, cut to 259 bytes at a UTF-8 character boundary.
  void SetSourcePath(std::string_view path);
  // Bounded by the buffer, so a copy whose terminator was overwritten cannot read past it.
  std::string_view SourcePath() const { return {sourcePath, strnlen(sourcePath, sizeof sourcePath)}; }
};
static_assert(std::is_trivially_copyable_v<ImageItem>, "items are copied whole, by assignment");

}  // namespace glyph
