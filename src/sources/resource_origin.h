#pragma once
// The origin records of pictures read from a module's resources.
#include <cstdint>

#include "formats/bytes/byte_view.h"
#include "model/image_origin.h"
#include "win32/modules/module_loader.h"

namespace glyph {

// An icon image: resource imageId of RT_ICON, listed as entry entryIndex of icon group group;
// image is the bytes handed to IconFromBits.
ImageOrigin IconImageOrigin(HMODULE module, const ResourceName& group, uint16_t imageId,
                            int32_t entryIndex, ByteView image);
// A bitmap: the RT_BITMAP resource name, found as resource.
ImageOrigin BitmapOrigin(HMODULE module, const ResourceName& name, HRSRC resource);

}  // namespace glyph
