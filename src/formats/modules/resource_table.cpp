/*
 * Builds its indexes in the constructor by passing each record through add; lookups then go from
 * type to name to a position in records_. The indexes hold positions rather than pointers, so they
 * stay right when the vector's storage moves.
 */
#include "formats/modules/resource_table.h"

#include <functional>

#include "formats/bytes/ascii_case.h"

namespace glyph {

ResourceTable::ResourceTable(std::vector<ResourceRecord> records, ResourceProblems problems)
    : problems_(std::move(problems)) {
  records_.reserve(records.size());
  for (ResourceRecord& record : records) add(std::move(record));
}

bool ResourceTable::add(ResourceRecord record) {
  // Such a record has type 0, so without this branch it would be filed under the number 0.
  if (record.typeText) {  // kept, but outside every numbered type
    records_.push_back(std::move(record));
    return true;
  }
  TypeTable& type = types_[record.type];
  // Taken before the record is appended, so it is the place the record will get. For a name
  // already present emplace changes nothing, and the record is dropped.
  const auto index = static_cast<uint32_t>(records_.size());
  const bool fresh = record.name.isNumber()
                         ? type.byNumber.emplace(record.name.number(), index).second
                         : type.byText.emplace(asciiLowerCase(record.name.text()), index).second;
  if (!fresh) return false;
  if (type.order.empty()) typeOrder_.push_back(record.type);
  type.order.push_back(index);
  records_.push_back(std::move(record));
  return true;
}

const std::vector<uint32_t>* ResourceTable::namesOf(uint16_t type) const {
  auto it = types_.find(type);
  if (it == types_.end() || it->second.order.empty()) return nullptr;
  return &it->second.order;
}

const ResourceRecord* ResourceTable::find(uint16_t type, const ResourceName& name) const {
  auto it = types_.find(type);
  if (it == types_.end()) return nullptr;
  const TypeTable& t = it->second;
  if (name.isNumber()) {
    auto hit = t.byNumber.find(name.number());
    return hit == t.byNumber.end() ? nullptr : &records_[hit->second];
  }
  auto hit = t.byText.find(asciiLowerCase(name.text()));
  return hit == t.byText.end() ? nullptr : &records_[hit->second];
}

bool ResourceTable::owns(const ResourceRecord* record) const {
  if (records_.empty() || record == nullptr) return false;
  // std::less orders unrelated pointers too, which the built-in < does not promise.
  const std::less<const ResourceRecord*> before;
  return !before(record, records_.data()) && before(record, records_.data() + records_.size());
}

}  // namespace glyph
