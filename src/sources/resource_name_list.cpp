#include "sources/resource_name_list.h"

namespace glyph {

void CollectResourceNames(HMODULE module, uint16_t type, ResourceNameList& nameList) {
  // ResourceName holds its text by value, so each copy owns its text and outlives the
  // enumeration; discarding the list releases them.
  EnumResourceNamesA(module, type, [&nameList](const ResourceName& name) {
    nameList.push_back(name);
    return true;  // every resource of the type is visited
  });
}

}  // namespace glyph
