#pragma once
// The names of all resources of one type of a module, in directory order. Text names are
// copies owned by the list, so they outlive the enumeration.
#include <cstdint>
#include <vector>

#include "win32/modules/module_loader.h"

namespace glyph {

using ResourceNameList = std::vector<ResourceName>;

// Appends the names of all resources of type to nameList, in enumeration order.
void CollectResourceNames(HMODULE module, uint16_t type, ResourceNameList& nameList);

}  // namespace glyph
