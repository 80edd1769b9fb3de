/*
 * Fills in where a picture came from in a module's resources: type, name and language, and for
 * icon and cursor images also the group entry that listed them.
 */
#include "sources/resource_origin.h"

#include "formats/images/icon_image_decoder.h"
#include "formats/modules/resource_types.h"

namespace glyph {

ImageOrigin IconImageOrigin(const ResourceRecord* imageRecord, const ResourceName& group, uint16_t imageId,
                            int32_t entryIndex, ByteView image, uint16_t imageType) {
  ImageOrigin origin;
  origin.resourceType = imageType;
  origin.name.Set(ResourceName::Number(imageId));
  // Without a record the language is 0, while the name still comes from imageId.
  origin.language = imageRecord != nullptr ? imageRecord->language : 0;
  origin.group.Set(group);
  origin.indexInGroup = entryIndex;
  origin.storedAsPng = isPngData(image);
  return origin;
}

ImageOrigin BitmapOrigin(const ResourceRecord& record) {
  ImageOrigin origin;
  origin.resourceType = RT_BITMAP;
  origin.name.Set(record.name);
  origin.language = record.language;
  return origin;
}

}  // namespace glyph
