#pragma once
// The origin records of pictures read from a module's resources.
#include <cstdint>

#include "formats/bytes/byte_view.h"
#include "formats/modules/resource_record.h"
#include "formats/modules/resource_types.h"
#include "model/image_origin.h"

namespace glyph {

// An icon image: resource imageId of imageType, RT_ICON or RT_CURSOR (its record, or null
// when the module has none), listed as entry entryIndex of the group whose name is group;
// image is the bytes handed to IconFromBits.
ImageOrigin IconImageOrigin(const ResourceRecord* imageRecord, const ResourceName& group, uint16_t imageId,
                            int32_t entryIndex, ByteView image, uint16_t imageType = RT_ICON);
// A bitmap, from its RT_BITMAP record.
ImageOrigin BitmapOrigin(const ResourceRecord& record);

}  // namespace glyph
