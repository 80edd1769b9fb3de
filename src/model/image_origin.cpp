/*
 * Stores a resource name as a fixed-size value, resetting the field its kind does not use so that
 * an earlier name cannot show through.
 */
#include "model/image_origin.h"

#include "model/utf8_text.h"

namespace glyph {

void ResourceId::Set(const ResourceName& name) {
  if (name.isNumber()) {
    kind = Kind::Number;
    number = name.number();
    text[0] = '\0';
    return;
  }
  kind = Kind::Text;
  number = 0;
  const size_t length = Utf8PrefixLength(name.text(), kMaxResourceNameBytes);
  std::memcpy(text, name.text().data(), length);
  text[length] = '\0';
}

}  // namespace glyph
