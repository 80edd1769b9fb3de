#pragma once
// The resources of one module, indexed for lookup: for each numbered type the names in the
// order the module lists them, and for each name its record. Built from the records that a
// module reader produced, whatever the module's format.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/modules/resource_record.h"

namespace glyph {

class ResourceTable {
 public:
  ResourceTable() = default;
  // A name listed twice within its type (texts compared without regard to ASCII case) is
  // kept once: the first in the given order. Records of types named by text are kept as they
  // come, listed under no type.
  explicit ResourceTable(std::vector<ResourceRecord> records, ResourceProblems problems = {});
  explicit ResourceTable(ResourceList list)
      : ResourceTable(std::move(list.records), std::move(list.problems)) {}

  // The numbered types that have names, in directory order.
  const std::vector<uint16_t>& types() const { return typeOrder_; }
  // The names of a type in directory order; nullptr when the module has none of the type.
  const std::vector<uint32_t>* namesOf(uint16_t type) const;
  const ResourceRecord& record(uint32_t index) const { return records_[index]; }
  // Numbers match numbers; texts match without regard to ASCII case.
  const ResourceRecord* find(uint16_t type, const ResourceName& name) const;
  bool owns(const ResourceRecord* record) const;

  size_t size() const { return records_.size(); }
  // What the reader left out and why, for tests and diagnostics (the first few problems only).
  const std::vector<Error>& problems() const { return problems_.list(); }
  size_t problemCount() const { return problems_.count(); }
  // True when the reader stopped early: the table claimed more bytes than it can hold, or a
  // record was damaged.
  bool walkStopped() const { return problems_.walkStopped(); }

 private:
  struct TypeTable {
    std::vector<uint32_t> order;  // indices into records_
    std::unordered_map<uint16_t, uint32_t> byNumber;
    std::unordered_map<std::string, uint32_t> byText;  // key: the text in ASCII lower case
  };
  // False when the name is already present (the first in directory order is kept).
  bool add(ResourceRecord record);

  std::vector<ResourceRecord> records_;
  std::unordered_map<uint16_t, TypeTable> types_;
  std::vector<uint16_t> typeOrder_;
  ResourceProblems problems_;
};

}  // namespace glyph
