#pragma once
// What every module reader produces: the leaves of the module's resource table as typed
// records, in the order the file lists them, and what had to be left out on the way.
// A reader for one format fills these; everything above works on them alone.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/bytes/byte_view.h"
#include "formats/modules/resource_name.h"

namespace glyph {

// One resource: a (type, name) pair and the language chosen for it.
struct ResourceRecord {
  uint16_t type = 0;
  // The type's text when it is named by one (type is then 0); the lookups by numbered type
  // never reach such a record. Only compiled resource files keep them.
  std::optional<std::string> typeText;
  ResourceName name = ResourceName::Number(0);
  uint16_t language = 0;
  bool readable = false;  // false: the name is listed, but its data cannot be read
  ByteView payload;       // the resource's bytes; empty unless readable
};

// The parts of a resource table that a reader left out and why (the first few only), and
// whether it stopped early, at a table that claimed more than the file can hold or at a
// damaged record (the reason is among the problems).
class ResourceProblems {
 public:
  void note(Error problem);
  void stopWalk() { walkStopped_ = true; }

  const std::vector<Error>& list() const { return problems_; }
  size_t count() const { return count_; }
  bool walkStopped() const { return walkStopped_; }

 private:
  std::vector<Error> problems_;
  size_t count_ = 0;
  bool walkStopped_ = false;
};

// A module's resources as its reader found them.
struct ResourceList {
  std::vector<ResourceRecord> records;  // in the file's order, names listed twice included
  ResourceProblems problems;
};

}  // namespace glyph
