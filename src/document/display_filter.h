#pragma once
// Which of the document's lists the view shows, and in what order. The one rule used by the
// grid, the hit test, the status text and the document's queries and commands.
#include <array>
#include <cstdint>

namespace glyph {

// A 32-bit value held by the view; values outside the five names show nothing.
enum class DisplayFilter : int32_t {
  StandardIconsOnly = 0,
  AllImages = 1,
  BitmapsOnly = 2,
  IconsOnly = 3,
  CursorsOnly = 4,
};

// Names one of the document's four lists.
enum class ImageListId : uint8_t { None, Icons, StandardIcons, Bitmaps, Cursors };

// The sections that a filter shows, in order; None where it shows nothing.
struct FilterSections {
  ImageListId first = ImageListId::None;
  ImageListId second = ImageListId::None;
  ImageListId third = ImageListId::None;

  std::array<ImageListId, 3> all() const { return {first, second, third}; }
};

constexpr FilterSections SectionsOf(DisplayFilter filter) {
  switch (filter) {
    case DisplayFilter::StandardIconsOnly:
      return {ImageListId::StandardIcons, ImageListId::None};
    case DisplayFilter::AllImages:
      return {ImageListId::Icons, ImageListId::Bitmaps, ImageListId::Cursors};
    case DisplayFilter::BitmapsOnly:
      return {ImageListId::Bitmaps, ImageListId::None};
    case DisplayFilter::IconsOnly:
      return {ImageListId::Icons, ImageListId::None};
    case DisplayFilter::CursorsOnly:
      return {ImageListId::Cursors, ImageListId::None};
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

// The lists of pictures held by icon handles that a filter shows, in order: the icon list
// as IconListOf gives it, then the cursors. The commands that write whole icon or cursor
// files take these.
constexpr std::array<ImageListId, 2> IconFileListsOf(DisplayFilter filter) {
  const bool cursors = filter == DisplayFilter::AllImages || filter == DisplayFilter::CursorsOnly;
  return {IconListOf(filter), cursors ? ImageListId::Cursors : ImageListId::None};
}

}  // namespace glyph
