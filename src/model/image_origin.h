#pragma once
// Where a picture came from inside its source file: the resource of a module that stored
// it (type, name, language), the icon group that listed it and its entry there, and whether
// its stored bytes are a PNG image. Tools use it to name and trace what they write; the
// window does not need it. A plain value, copied whole with its item.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/modules/resource_name.h"

namespace glyph {

// A resource's number or text name. Text names are kept in UTF-8 up to this many bytes,
// cut at a character boundary.
inline constexpr size_t kMaxResourceNameBytes = 255;

struct ResourceId {
  enum class Kind : uint8_t { None, Number, Text };
  Kind kind = Kind::None;
  uint16_t number = 0;
  char text[kMaxResourceNameBytes + 1] = {};

  void Set(const ResourceName& name);
  std::string_view Text() const { return {text, strnlen(text, sizeof text)}; }
};

struct ImageOrigin {
  // RT_ICON, RT_CURSOR or RT_BITMAP for a picture stored as a module's resource (RT_ANICURSOR or
  // RT_ANIICON for a frame of an animated cursor stored as one); 0 for one read from
  // an icon file or a bitmap file, which has no name, language or group.
  uint16_t resourceType = 0;
  ResourceId name;
  uint16_t language = 0;
  ResourceId group;           // the icon or cursor group resource that lists the image; None otherwise
  int32_t indexInGroup = -1;  // the image's entry in its group or icon file, from 0; -1: none
  bool storedAsPng = false;
  // A frame of an animated cursor: its index in the frame list, from 0 (-1 for every other
  // picture), and how long the first step that shows it lasts, in jiffies (1/60 s).
  int32_t animationFrame = -1;
  uint32_t frameRate = 0;
};

}  // namespace glyph
