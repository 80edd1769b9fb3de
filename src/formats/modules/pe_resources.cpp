// The walk over the three levels of the resource tree (type, name, language). It owns its
// termination: a set of visited directories refuses loops, and the bytes that the tree claims
// (directories, entries, name strings, data entries) may not exceed twice the bytes of the
// section that holds it, so overlapping hostile directories cannot make the walk quadratic.
// A sound tree claims each of its bytes once.
#include "formats/modules/pe_resources.h"

#include <unordered_set>

#include "formats/bytes/checked_math.h"
#include "formats/bytes/limits.h"
#include "formats/modules/resource_directory.h"

namespace glyph {
namespace {

constexpr uint16_t kNeutralLanguage = 0;

class ResourceWalk {
 public:
  ResourceWalk(const PeImage& image, ByteView region, ResourceList& out)
      : image_(image), region_(region), out_(out), budget_(2 * uint64_t{region.size()}) {}

  void run() {
    auto root = enter(0, 1);
    if (!root) return;
    for (uint32_t i = 0; i < root->entryCount && !exhausted_; ++i) {
      auto entry = readDirectoryEntry(*root, i);
      if (!entry) {
        out_.problems.note(entry.error());
        continue;
      }
      // Types named by text are never asked for: only numbered types are read.
      if (entry->nameIsString()) continue;
      if (!entry->isDirectory()) {
        out_.problems.note(malformed("resource type " + std::to_string(entry->id()) + " is not a directory"));
        continue;
      }
      walkType(entry->id(), entry->targetOffset());
    }
  }

 private:
  static Error malformed(std::string message) { return Error{ErrorCode::Malformed, std::move(message)}; }

  // Charges bytes of the tree against the budget; false once the tree claims too much.
  bool charge(uint64_t bytes) {
    if (exhausted_) return false;
    if (bytes > budget_) {
      exhausted_ = true;
      out_.problems.stopWalk();
      out_.problems.note(Error{ErrorCode::OverLimit,
                               "resource tree claims more bytes than its section holds"});
      return false;
    }
    budget_ -= bytes;
    return true;
  }

  // Opens a directory at the given level (1 type, 2 name, 3 language), once per offset.
  Result<ResourceDirectoryTable> enter(uint32_t offset, unsigned level) {
    if (level > limits::kResourceTreeLevels) {
      return malformed("resource directory at " + hexOffset(offset) + " would be a fourth level");
    }
    if (!visited_.insert(offset).second) {
      return malformed("resource directory at " + hexOffset(offset) + " is reached twice (a loop)");
    }
    auto table = readDirectoryTable(region_, offset);
    if (!table) return table.error();
    if (!charge(sizeof(pe::IMAGE_RESOURCE_DIRECTORY) + table->entries.size())) {
      return Error{ErrorCode::OverLimit, "resource directory at " + hexOffset(offset) + ": over budget"};
    }
    return table;
  }

  Result<ResourceName> nameOf(const pe::IMAGE_RESOURCE_DIRECTORY_ENTRY& entry) {
    if (!entry.nameIsString()) return ResourceName::Number(entry.id());
    uint32_t units = 0;
    auto text = readNameString(region_, entry.nameOffset(), &units);
    if (!text) return text.error();
    if (!charge(2 + 2 * uint64_t{units})) {
      return Error{ErrorCode::OverLimit,
                   "resource name at " + hexOffset(entry.nameOffset()) + ": over budget"};
    }
    return ResourceName::Text(std::move(*text));
  }

  void walkType(uint16_t type, uint32_t offset) {
    auto names = enter(offset, 2);
    if (!names) {
      out_.problems.note(names.error());
      return;
    }
    for (uint32_t i = 0; i < names->entryCount && !exhausted_; ++i) {
      auto entry = readDirectoryEntry(*names, i);
      if (!entry) {
        out_.problems.note(entry.error());
        continue;
      }
      auto name = nameOf(*entry);
      if (!name) {
        out_.problems.note(name.error());
        continue;
      }
      ResourceRecord record;
      record.type = type;
      record.name = std::move(*name);
      if (entry->isDirectory()) {
        chooseLanguage(entry->targetOffset(), record);
      } else {
        out_.problems.note(malformed("resource " + record.name.describe() + " of type " +
                                     std::to_string(type) + " has no language directory"));
      }
      out_.records.push_back(std::move(record));
    }
  }

  // The language-neutral entry if it can be read, otherwise the first readable one in
  // directory order. A name none of whose languages can be read stays listed, unreadable.
  void chooseLanguage(uint32_t offset, ResourceRecord& record) {
    auto languages = enter(offset, 3);
    if (!languages) {
      out_.problems.note(languages.error());
      return;
    }
    for (uint32_t i = 0; i < languages->entryCount && !exhausted_; ++i) {
      auto entry = readDirectoryEntry(*languages, i);
      if (!entry) {
        out_.problems.note(entry.error());
        continue;
      }
      if (entry->isDirectory()) {
        out_.problems.note(malformed("language entry at " + hexOffset(languages->offset) +
                                     " opens a fourth level"));
        continue;
      }
      if (entry->nameIsString()) {
        out_.problems.note(malformed("language entry at " + hexOffset(languages->offset) +
                                     " is named by text"));
        continue;
      }
      auto data = readDataEntry(region_, entry->targetOffset());
      if (!data) {
        out_.problems.note(data.error());
        continue;
      }
      if (!charge(sizeof(pe::IMAGE_RESOURCE_DATA_ENTRY))) return;
      auto payload = readPayload(image_, *data);
      if (!payload) {
        out_.problems.note(payload.error());
        continue;
      }
      const bool neutral = entry->id() == kNeutralLanguage;
      if (!record.readable || neutral) {
        record.readable = true;
        record.language = entry->id();
        record.payload = *payload;
      }
      if (neutral) return;
    }
  }

  const PeImage& image_;
  ByteView region_;
  ResourceList& out_;
  uint64_t budget_;
  bool exhausted_ = false;
  std::unordered_set<uint32_t> visited_;
};

}  // namespace

ResourceList readPeResources(const PeImage& image) {
  ResourceList list;
  if (image.resourceRva() == 0) return list;
  auto region = image.mapToSectionEnd(image.resourceRva(), "resource directory");
  if (!region) {
    list.problems.note(region.error());
    return list;
  }
  ResourceWalk(image, *region, list).run();
  return list;
}

Result<PeModule> readPeModule(ByteView file) {
  auto image = PeImage::parse(file);
  if (!image) return image.error();
  ResourceList resources = readPeResources(*image);
  return PeModule{std::move(*image), std::move(resources)};
}

}  // namespace glyph
