#pragma once
// Which of the document's lists the view shows, and in what order. The one rule used by the
// grid, the hit test, the status text and the document's queries and commands.
#include <array>
#include <cstdint>

namespace glyph {

// A 32-bit value held by the view; values outside the four names show nothing.
enum class DisplayFilter : int32_t {
  StandardIconsOnly = 0,
  AllImages = 1,
  BitmapsOnly = 2,
  IconsOnly = 3,
};

// Names one of the document's three lists.
enum class ImageListId : uint8_t { None, Icons, StandardIcons, Bitmaps };

// The first and second section that a filter shows; None where it shows nothing.
struct FilterSections {
  ImageListId first = ImageListId::None;
  ImageListId second = ImageListId::None;

  std::array<ImageListId, 2> both() const { return {first, second}; }
};

constexpr FilterSections SectionsOf(DisplayFilter filter) {
  switch (filter) {
    case DisplayFilter::StandardIconsOnly:
      return {ImageListId::StandardIcons, ImageListId::None};
    case DisplayFilter::AllImages:
      return {ImageListId::Icons, ImageListId::Bitmaps};
    case DisplayFilter::BitmapsOnly:
      return {ImageListId::Bitmaps, ImageListId::None};
    case DisplayFilter::IconsOnly:
      return {ImageListId::Icons, ImageListId::None};
  }
  return {};
}

// The icon list that a filter shows: standardIcons, icons, or None for the others.
constexpr ImageListId IconListOf(DisplayFilter filter) {
  switch (filter) {
    case DisplayFilter::StandardIconsOnly:
      return ImageListId::StandardIcons;
    case DisplayFilter::AllImages:
    case DisplayFilter::IconsOnly:
      return ImageListId::Icons;
    default:
      return ImageListId::None;
  }
}

}  // namespace glyph
