#include "sources/resource_origin.h"

#include "formats/images/icon_image_decoder.h"
#include "formats/modules/resource_types.h"

namespace glyph {

ImageOrigin IconImageOrigin(HMODULE module, const ResourceName& group, uint16_t imageId,
                            int32_t entryIndex, ByteView image) {
  ImageOrigin origin;
  origin.resourceType = RT_ICON;
  const ResourceName name = ResourceName::Number(imageId);
  origin.name.Set(name);
  origin.language = ResourceLanguage(module, FindResourceA(module, name, RT_ICON));
  origin.group.Set(group);
  origin.indexInGroup = entryIndex;
  origin.storedAsPng = isPngData(image);
  return origin;
}

ImageOrigin BitmapOrigin(HMODULE module, const ResourceName& name, HRSRC resource) {
  ImageOrigin origin;
  origin.resourceType = RT_BITMAP;
  origin.name.Set(name);
  origin.language = ResourceLanguage(module, resource);
  return origin;
}

}  // namespace glyph
