#pragma once
// The resources of one module, read once when it is loaded: for each numbered type the names
// in directory order, and for each name the chosen language's bytes. Broken parts of the tree
// are left out, one at a time; what is sound is kept.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/bytes/byte_view.h"
#include "formats/modules/pe_image.h"
#include "formats/modules/resource_name.h"

namespace glyph {

// One leaf of the tree: a (type, name) pair and the language chosen for it.
struct ResourceRecord {
  uint16_t type = 0;
  ResourceName name = ResourceName::Number(0);
  uint16_t language = 0;
  bool readable = false;  // false: the name is listed, but its data cannot be read
  ByteView payload;       // the bytes in the module's mapping; empty unless readable
};

class ResourceTable {
 public:
  // Never fails: a module whose resource directory cannot be read simply has no resources.
  static ResourceTable read(const PeImage& image);
  // The records of a module format that has no tree (NE), in table order. A name that comes
  // again within its type is listed once, as the first.
  static ResourceTable fromRecords(std::vector<ResourceRecord> records);

  // The numbered types that have names, in directory order.
  const std::vector<uint16_t>& types() const { return typeOrder_; }
  // The names of a type in directory order; nullptr when the module has none of the type.
  const std::vector<uint32_t>* namesOf(uint16_t type) const;
  const ResourceRecord& record(uint32_t index) const { return records_[index]; }
  // Numbers match numbers; texts match without regard to ASCII case.
  const ResourceRecord* find(uint16_t type, const ResourceName& name) const;
  bool owns(const ResourceRecord* record) const;

  size_t size() const { return records_.size(); }
  // What was left out and why, for tests and diagnostics (the first few problems only).
  const std::vector<Error>& problems() const { return problems_; }
  size_t problemCount() const { return problemCount_; }
  // True when the walk stopped early because the tree claimed more bytes than it can hold.
  bool walkStopped() const { return walkStopped_; }

 private:
  friend class ResourceWalk;
  struct TypeTable {
    std::vector<uint32_t> order;  // indices into records_
    std::unordered_map<uint16_t, uint32_t> byNumber;
    std::unordered_map<std::string, uint32_t> byText;  // key: the text in ASCII lower case
  };
  // False when the name is already present (the first in directory order is kept).
  bool add(ResourceRecord record);
  void note(Error problem);

  std::vector<ResourceRecord> records_;
  std::unordered_map<uint16_t, TypeTable> types_;
  std::vector<uint16_t> typeOrder_;
  std::vector<Error> problems_;
  size_t problemCount_ = 0;
  bool walkStopped_ = false;
};

// The key under which a text name is found: ASCII letters folded to lower case, all other
// bytes kept.
std::string foldResourceText(const std::string& text);

}  // namespace glyph
