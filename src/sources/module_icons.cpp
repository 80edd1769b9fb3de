#include "sources/module_icons.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/result.h"
#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "model/icon_from_bits.h"
#include "sources/decoded_ahead.h"
#include "sources/group_icon_dir.h"
#include "sources/icon_picture_shape.h"
#include "sources/resource_origin.h"
#include "win32/images/image_handles.h"

namespace glyph {
namespace {

// What tells icon groups and cursor groups apart: the resource types of the groups and of the
// images they name, and the hotspot (two 16-bit values) that stands before each cursor image.
struct GroupKindTraits {
  uint16_t groupType;
  uint16_t imageType;
  uint32_t hotspotBytes;
  ImageKind itemKind;
  const char* word;  // in the notes: "icon group 7, entry 2", "cursor #5"
};
constexpr GroupKindTraits kIconGroups{RT_GROUP_ICON, RT_ICON, 0, ImageKind::Icon, "icon"};
constexpr GroupKindTraits kCursorGroups{RT_GROUP_CURSOR, RT_CURSOR, 4, ImageKind::Cursor, "cursor"};

const GroupKindTraits& traitsOf(ModuleGroupKind kind) {
  return kind == ModuleGroupKind::Cursors ? kCursorGroups : kIconGroups;
}

// Where bytes lie, as a key: all the payloads of one module lie in its one buffer.
uint64_t addressOf(ByteView bytes) { return reinterpret_cast<uintptr_t>(bytes.data()); }

// The bytes that the readable resources of type cover, overlapping ones counted once, so
// that many names for the same data do not widen what is derived from it.
uint64_t coveredBytes(const ResourceTable& table, uint16_t type) {
  const std::vector<uint32_t>* names = table.namesOf(type);
  if (names == nullptr) return 0;
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  ranges.reserve(names->size());
  for (uint32_t index : *names) {
    const ResourceRecord& record = table.record(index);
    const ByteView bytes = record.readable ? record.payload : ByteView();
    if (!bytes.empty()) ranges.emplace_back(addressOf(bytes), addressOf(bytes) + bytes.size());
  }
  std::sort(ranges.begin(), ranges.end());
  uint64_t covered = 0;
  uint64_t reached = 0;
  for (const auto& [start, end] : ranges) {
    const uint64_t from = std::max(reached, start);
    if (end > from) covered += end - from;
    reached = std::max(reached, end);
  }
  return covered;
}

// How many times over the distinct images of one module may use the bytes of its icon
// resources. Different images may overlap now and then; entries that name ever other
// lengths of the same resource (a few bytes of group directory each) would otherwise make a
// small module decode without end. An image named again costs nothing here.
constexpr uint64_t kSharedImageUses = 16;

// The groups of a module list at most one entry for every this many bytes of it, repeats
// of a directory included. A group takes a name entry, a language directory and a data
// entry (48 bytes) in the tree that resource compilers write, so groups that share a
// directory of up to 6 entries always fit, and 3,000 groups on one directory of 4 real
// images (182 KB) use half of it; a module made to name one large directory from thousands
// of groups is cut there, its items (820 bytes each) then about 100 times the file's size.
constexpr uint64_t kModuleBytesPerListedEntry = 8;

// What the groups of one module may still do: hand on image bytes (kSharedImageUses times
// what the icon resources cover), read the entries of directories not listed before (no
// more than the group resources can hold: an entry read again through another length of
// the same data counts as a new one) and list entries in all, repeats of a directory
// included (one for every kModuleBytesPerListedEntry bytes of the module), so that the
// work and memory of loading stay a small multiple of the file's size.
class GroupLimits {
 public:
  GroupLimits(const ResourceTable& table, uint64_t moduleBytes, const GroupKindTraits& kind)
      : word_(kind.word),
        imageBytesLeft_(coveredBytes(table, kind.imageType) * kSharedImageUses),
        groupBytes_(coveredBytes(table, kind.groupType)),
        moduleBytes_(moduleBytes),
        entriesLeft_(groupBytes_ / sizeof(GRPICONDIRENTRY)),
        listingsLeft_(std::max(entriesLeft_, moduleBytes / kModuleBytesPerListedEntry)) {}

  bool takeImageBytes(uint64_t bytes) {
    if (bytes > imageBytesLeft_) {
      imagesRefused_ = true;
      return false;
    }
    imageBytesLeft_ -= bytes;
    return true;
  }
  // How many of the claimed entries of a directory not listed before may be read.
  uint64_t takeEntries(uint64_t claimed) {
    claimed_ += claimed;
    const uint64_t granted = std::min(claimed, entriesLeft_);
    if (granted < claimed) cutByData_ = true;
    entriesLeft_ -= granted;
    return takeListings(granted);
  }
  // How many entries of a directory listed before a group may list again, of the again
  // that it would list out of the listed ones its first listing read.
  uint64_t takeRepeat(uint64_t claimed, uint64_t listed, uint64_t again) {
    claimed_ += claimed;
    if (listed < claimed) cutByData_ = true;
    if (again < listed) repeatsNarrowed_ = true;
    return takeListings(again);
  }

  // Tells budget what was left out, once for the module.
  void report(LoadBudget& budget) const {
    if (claimed_ > read_) {
      std::string why;
      const auto add = [&why](const std::string& part) { why += (why.empty() ? "" : "; ") + part; };
      if (cutByData_) add("more than their " + std::to_string(groupBytes_) + " bytes can hold");
      if (repeatsNarrowed_)
        add("naming the same images again and again through directories that several groups share");
      if (cutByModuleSize_) {
        add("more than a module of " + std::to_string(moduleBytes_) + " bytes may list (one for every " +
            std::to_string(kModuleBytesPerListedEntry) + " bytes)");
      }
      std::string note = "its ";
      note += word_;
      note += " groups name " + std::to_string(claimed_) + " entries, " + why + "; reading stopped after " +
              std::to_string(read_);
      budget.NoteStopped(note);
    }
    if (imagesRefused_) {
      std::string note = "its ";
      note += word_;
      note += " groups name more image data than its ";
      note += word_;
      note += " resources hold; the rest was left out";
      budget.NoteStopped(note);
    }
  }

 private:
  uint64_t takeListings(uint64_t wanted) {
    const uint64_t granted = std::min(wanted, listingsLeft_);
    if (granted < wanted) cutByModuleSize_ = true;
    listingsLeft_ -= granted;
    read_ += granted;
    return granted;
  }

  const char* word_;
  uint64_t imageBytesLeft_;
  uint64_t groupBytes_;
  uint64_t moduleBytes_;
  uint64_t entriesLeft_;
  uint64_t listingsLeft_;
  uint64_t claimed_ = 0;
  uint64_t read_ = 0;
  bool cutByData_ = false;
  bool repeatsNarrowed_ = false;
  bool cutByModuleSize_ = false;
  bool imagesRefused_ = false;
};

// The image an entry names: its length; a length of 0, or more than the resource holds,
// gives the resource's own bytes, as the system's loader reads such files. Empty when the
// entry names no readable image.
ByteView entryImage(const GRPICONDIRENTRY& entry, const ResourceRecord* imageRecord) {
  const ByteView resource = imageRecord != nullptr && imageRecord->readable ? imageRecord->payload
                                                                            : ByteView();
  if (resource.empty()) return resource;
  return entry.dwBytesInRes == 0 || entry.dwBytesInRes > resource.size()
             ? resource
             : resource.clamp(0, entry.dwBytesInRes);
}

// One entry of a group: the image it names, if any.
struct PlannedEntry {
  GRPICONDIRENTRY entry;
  const ResourceRecord* imageRecord;  // null when the module has no such icon
  int32_t entryIndex;
  int32_t image;  // into IconGroupsWalk::images; -1 when the entry names no readable image
};

struct PlannedGroup {
  ResourceName name = ResourceName::Number(0);
  bool readable = false;  // false: the group's data is empty or cannot be read
  size_t firstEntry = 0;
  size_t entryCount = 0;
};

// A distinct image (distinct bytes) that entries name, and what decoding it will hold.
struct PlannedImage {
  ByteView bytes;  // behind a cursor's hotspot
  uint64_t cost = 0;
  uint16_t hotspotX = 0;
  uint16_t hotspotY = 0;
};

// Decodes image as IconFromBits would; memory that runs out fails this image alone.
Result<IconImage> decodeIcon(ByteView image) {
  try {
    return DecodeIconBits(image.data(), static_cast<uint32_t>(image.size()));
  } catch (const std::bad_alloc&) {
    return outOfMemoryForPixels();
  }
}

const Error kNoIconHandleLeft{ErrorCode::OverLimit, "no icon handle is left"};

// A cursor group entry gives its width and height as 16-bit values (where an icon group's
// has width, height, colour count and a reserved byte), the height doubled for the mask.
void RecordCursorEntryShape(ImageItem& item, const GRPICONDIRENTRY& entry) {
  item.width = static_cast<uint16_t>(entry.bWidth | (entry.bHeight << 8));
  item.height = static_cast<uint16_t>((entry.bColorCount | (entry.bReserved << 8)) / 2);
  item.planes = entry.wPlanes == 0 ? 1 : entry.wPlanes;
  item.bitCount = entry.wBitCount;
}

}  // namespace

// What the walk over a module's icon groups found.
struct IconGroupsWalk {
  HMODULE module = nullptr;
  const GroupKindTraits* kind = &kIconGroups;
  std::vector<PlannedGroup> groups;
  std::vector<PlannedEntry> entries;
  std::vector<PlannedImage> images;
  GroupLimits limits;  // with the group entries granted; no image bytes spent yet
  DecodedAhead<IconImage> ahead;

  // The group directories listed so far, by where their bytes lie: the entries of each
  // listing to list again when another group names the same directory.
  struct Listing {
    size_t listed = 0;          // the entries the first listing read
    std::vector<size_t> again;  // those listed again, into entries
  };
  std::map<std::pair<uint64_t, uint64_t>, Listing> listings;
  std::map<std::pair<uint64_t, uint64_t>, int32_t> imageNumbers;

  IconGroupsWalk(HMODULE of, const ResourceTable& table, const GroupKindTraits& groupKind)
      : module(of), kind(&groupKind), limits(table, ModuleFileSize(of), groupKind) {}

  void addGroup(const ResourceTable& table, const ResourceName& name, const ResourceRecord* record) {
    PlannedGroup& group = groups.emplace_back();
    group.name = name;
    group.firstEntry = entries.size();
    const ByteView bytes = record != nullptr && record->readable ? record->payload : ByteView();
    group.readable = !bytes.empty();
    if (!group.readable) return;
    const std::pair<uint64_t, uint64_t> where{addressOf(bytes), bytes.size()};
    if (const auto listed = listings.find(where); listed != listings.end()) {
      // Named again: the same entries once more, sharing their pictures.
      const std::vector<size_t>& again = listed->second.again;
      const uint64_t granted = limits.takeRepeat(claimedGroupIconEntries(bytes), listed->second.listed,
                                                 again.size());
      for (uint64_t k = 0; k < granted; ++k) {
        const PlannedEntry copy = entries[again[k]];
        entries.push_back(copy);
      }
      group.entryCount = entries.size() - group.firstEntry;
      return;
    }
    const uint64_t granted = limits.takeEntries(claimedGroupIconEntries(bytes));
    int32_t entryIndex = -1;
    for (const GRPICONDIRENTRY& entry : parseGroupIconDir(bytes, granted)) {
      const ResourceRecord* imageRecord = table.find(kind->imageType, ResourceName::Number(entry.nId));
      const ByteView stored = entryImage(entry, imageRecord);
      int32_t number = -1;
      // A cursor image too short for its hotspot names no image.
      if (stored.size() > kind->hotspotBytes) {
        const ByteView image = stored.clamp(kind->hotspotBytes, stored.size() - kind->hotspotBytes);
        const auto [at, added] = imageNumbers.emplace(std::pair{addressOf(image), uint64_t{image.size()}},
                                                      static_cast<int32_t>(images.size()));
        if (added) {
          PlannedImage& planned = images.emplace_back();
          planned.bytes = image;
          planned.cost = iconImageDecodedBytes(image);
          if (kind->hotspotBytes != 0) {
            planned.hotspotX = loadU16le(stored.data());
            planned.hotspotY = loadU16le(stored.data() + 2);
          }
        }
        number = at->second;
      }
      entries.push_back({entry, imageRecord, ++entryIndex, number});
    }
    group.entryCount = entries.size() - group.firstEntry;
    listings.emplace(where, Listing{group.entryCount, listedAgain(group)});
  }

 private:
  // The entries of a group's listing that another group naming the same directory lists
  // again: all of them, except that of entries naming one image (or one missing icon) only
  // the first is listed again. Real directories name each image once; one that names an
  // image thousands of times, named by thousands of groups, would otherwise list it
  // millions of times.
  std::vector<size_t> listedAgain(const PlannedGroup& group) const {
    std::vector<size_t> again;
    std::set<std::pair<int32_t, uint16_t>> named;
    for (size_t k = group.firstEntry; k < group.firstEntry + group.entryCount; ++k) {
      const PlannedEntry& planned = entries[k];
      const std::pair<int32_t, uint16_t> key{planned.image,
                                             planned.image < 0 ? planned.entry.nId : uint16_t{0}};
      if (named.insert(key).second) again.push_back(k);
    }
    return again;
  }
};

namespace {

// What has become of an image in this load so far.
struct ImageState {
  HICON made = 0;  // its icon, once made
  bool refused = false;
  Error why{ErrorCode::Malformed, ""};  // for refused
};

// The in-order step over a walk: handles, lists and the budget.
class IconGroupsLoad {
 public:
  IconGroupsLoad(const IconGroupsWalk& walk, DecodedAhead<IconImage>& ahead, LoadBudget& budget)
      : walk_(walk), ahead_(ahead), budget_(budget), limits_(walk.limits), images_(walk.images.size()) {}

  bool loadGroup(const PlannedGroup& group, ImageItemList& icons, ImageItem* best) {
    if (!group.readable) return false;
    const int32_t before = icons.Count();
    ImageItem item;
    item.kind = walk_.kind->itemKind;
    const bool cursors = walk_.kind->hotspotBytes != 0;
    for (size_t k = group.firstEntry; k < group.firstEntry + group.entryCount; ++k) {
      const PlannedEntry& planned = walk_.entries[k];
      const GRPICONDIRENTRY& entry = planned.entry;
      if (cursors) {
        RecordCursorEntryShape(item, entry);
      } else {
        RecordEntryShape(item,
                         {entry.bWidth, entry.bHeight, entry.bColorCount, entry.wPlanes, entry.wBitCount});
      }

      if (planned.image < 0) {
        noteFailed(group, planned, missingImage(planned));
        continue;
      }
      const HICON icon = iconFor(group, planned);
      if (icon == 0) continue;
      const PlannedImage& picture = walk_.images[static_cast<size_t>(planned.image)];
      const ByteView image = picture.bytes;
      // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
      // recording less would make a later save drop its alpha.
      if (isPngData(image)) item.bitCount = 32;
      RecordPictureShape(item, icon, cursors ? uint16_t{0} : entry.wBitCount);
      item.handle = icon;
      item.hotspotX = picture.hotspotX;
      item.hotspotY = picture.hotspotY;
      item.origin = IconImageOrigin(planned.imageRecord, group.name, entry.nId, planned.entryIndex, image,
                                    walk_.kind->imageType);
      icons.Append(item);
    }

    const int32_t after = icons.Count();
    if (best != nullptr && after > before) {
      const int32_t k = FindStandardIcon(icons, before);
      if (k == -1) {
        best->handle = 0;
      } else {
        *best = icons.At(k);
      }
    }
    return after > before;
  }

  // Tells the budget what the limits left out, once for the module.
  void report() const { limits_.report(budget_); }

 private:
  Error missingImage(const PlannedEntry& planned) const {
    std::string image = walk_.kind->word;
    image += " #" + std::to_string(planned.entry.nId);
    if (planned.imageRecord == nullptr) return {ErrorCode::NotFound, "the module holds no " + image};
    if (walk_.kind->hotspotBytes != 0 && planned.imageRecord->readable &&
        !planned.imageRecord->payload.empty())
      return {ErrorCode::Truncated, "the data of " + image + " is too short for its hotspot and image"};
    return {ErrorCode::Malformed, "the data of " + image + " cannot be read"};
  }

  void noteFailed(const PlannedGroup& group, const PlannedEntry& planned, const Error& why) {
    std::string where = walk_.kind->word;
    where += " group " + group.name.describe() + ", entry " + std::to_string(planned.entryIndex + 1) + ": ";
    where += why.message;
    budget_.NotePictureFailed({why.code, where});
  }

  // The icon for an entry's image: a copy of the one made from the same bytes before, or a
  // new one when the limits and the budget allow it. 0 when there is none.
  HICON iconFor(const PlannedGroup& group, const PlannedEntry& planned) {
    const auto number = static_cast<size_t>(planned.image);
    ImageState& state = images_[number];
    if (state.made != 0) {
      const HICON copy = CopyIcon(state.made);
      if (copy == 0) noteFailed(group, planned, kNoIconHandleLeft);
      return copy;
    }
    if (state.refused) {
      if (state.why.code != ErrorCode::OutOfMemory) noteFailed(group, planned, state.why);
      return 0;
    }
    const PlannedImage& image = walk_.images[number];
    if (!budget_.TakePixels(image.cost)) return 0;  // tried again when named again
    if (!limits_.takeImageBytes(image.bytes.size())) {
      budget_.ReturnPixels(image.cost);
      return 0;
    }
    std::optional<Result<IconImage>> ahead = ahead_.Take(number);
    Result<IconImage> decoded = ahead ? std::move(*ahead) : decodeIcon(image.bytes);
    const HICON icon = decoded ? IconFromDecoded(std::move(decoded).value()) : 0;
    if (icon == 0) {
      budget_.ReturnPixels(image.cost);
      state.refused = true;
      state.why = decoded ? kNoIconHandleLeft : decoded.error();
      if (state.why.code == ErrorCode::OutOfMemory) {
        budget_.NoteOutOfMemory("an icon image");
      } else {
        noteFailed(group, planned, state.why);
      }
      return 0;
    }
    state.made = icon;
    return icon;
  }

  const IconGroupsWalk& walk_;
  DecodedAhead<IconImage>& ahead_;
  LoadBudget& budget_;
  GroupLimits limits_;
  std::vector<ImageState> images_;
};

}  // namespace

ModuleIconsPlan::ModuleIconsPlan() = default;
ModuleIconsPlan::~ModuleIconsPlan() = default;
ModuleIconsPlan::ModuleIconsPlan(ModuleIconsPlan&&) noexcept = default;
ModuleIconsPlan& ModuleIconsPlan::operator=(ModuleIconsPlan&&) noexcept = default;

ModuleIconsPlan::ModuleIconsPlan(HMODULE module, ModuleGroupKind kind) {
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return;
  const GroupKindTraits& traits = traitsOf(kind);
  const std::vector<uint32_t>* groups = table->namesOf(traits.groupType);
  if (groups == nullptr) return;
  walk_ = std::make_unique<IconGroupsWalk>(module, *table, traits);
  walk_->groups.reserve(groups->size());
  for (uint32_t index : *groups) {
    const ResourceRecord& record = table->record(index);
    walk_->addGroup(*table, record.name, &record);
  }
}

HMODULE ModuleIconsPlan::module() const { return walk_ ? walk_->module : nullptr; }

ModuleGroupKind ModuleIconsPlan::kind() const {
  return walk_ && walk_->kind == &kCursorGroups ? ModuleGroupKind::Cursors : ModuleGroupKind::Icons;
}

// The images the load will decode while no earlier picture has failed, as long as they fit
// in room, with a copy of its limits. The room bounds what is decoded ahead, so this never
// holds more than loading may.
bool ModuleIconsPlan::PickAhead(uint64_t& room) {
  if (!walk_) return true;
  walk_->ahead.Clear();
  GroupLimits limits = walk_->limits;
  std::vector<bool> seen(walk_->images.size());
  bool allFit = true;
  for (const PlannedEntry& entry : walk_->entries) {
    if (entry.image < 0 || seen[static_cast<size_t>(entry.image)]) continue;
    seen[static_cast<size_t>(entry.image)] = true;
    const PlannedImage& image = walk_->images[static_cast<size_t>(entry.image)];
    if (image.cost > room) {  // the budget refuses it, and tries it again when named again
      allFit = false;
      continue;
    }
    if (!limits.takeImageBytes(image.bytes.size())) continue;
    room -= image.cost;
    walk_->ahead.Pick(static_cast<size_t>(entry.image), image.cost);
  }
  return allFit;
}

void ModuleIconsPlan::DecodeAhead() { DecodeFirstAhead(std::numeric_limits<uint64_t>::max()); }

void ModuleIconsPlan::DecodeFirstAhead(uint64_t firstBytes) {
  if (!walk_) return;
  walk_->ahead.DecodeFirst(
      [images = &walk_->images](size_t i) {
        const PlannedImage& image = (*images)[i];
        return DecodeIconBits(image.bytes.data(), static_cast<uint32_t>(image.bytes.size()));
      },
      firstBytes);
}

void ModuleIconsPlan::BeforeDecodingRest(std::function<void()> hook) {
  if (walk_) walk_->ahead.BeforeRest(std::move(hook));
}

void ModuleIconsPlan::ForgetAhead() {
  if (walk_) walk_->ahead.Clear();
}

void ModuleIconsPlan::Load(ImageItemList& icons, ImageItemList* standardIcons, LoadBudget& budget) {
  if (!walk_) return;
  const int32_t base = icons.Count();
  IconGroupsLoad load(*walk_, walk_->ahead, budget);
  // Every listed group takes a number, including the ones that yield nothing.
  int32_t position = 0;
  for (const PlannedGroup& group : walk_->groups) {
    // The rest is decoded before the first group that needs it, so that whoever is told
    // first sees whole groups.
    for (size_t k = group.firstEntry; k < group.firstEntry + group.entryCount; ++k) {
      const int32_t image = walk_->entries[k].image;
      if (image >= 0 && walk_->ahead.Waiting(static_cast<size_t>(image))) {
        walk_->ahead.DecodeRest();
        break;
      }
    }
    const int32_t groupIndex = base + position++;
    const int32_t start = icons.Count();
    ImageItem best;
    best.handle = 0;
    const bool added = load.loadGroup(group, icons, standardIcons != nullptr ? &best : nullptr);
    for (int32_t i = start; i < icons.Count(); ++i) icons.At(i).groupIndex = groupIndex;
    if (added && best.handle != 0) {
      best.groupIndex = groupIndex;
      standardIcons->Append(best);
    }
  }
  load.report();
}

bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best,
                   LoadBudget* budget) {
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return false;
  LoadBudget own;
  LoadBudget& pixels = budget != nullptr ? *budget : own;
  IconGroupsWalk walk(module, *table, kIconGroups);
  walk.addGroup(*table, name, table->find(RT_GROUP_ICON, name));
  IconGroupsLoad load(walk, walk.ahead, pixels);
  const bool added = load.loadGroup(walk.groups.front(), icons, best);
  load.report();
  return added;
}

namespace {

// The groups of one kind into items (and, for icons, standardIcons), following plan when it
// is the plan of module for that kind.
bool loadModuleGroups(HMODULE module, ModuleGroupKind kind, ImageItemList& items,
                      ImageItemList* standardIcons, LoadBudget* budget, ModuleIconsPlan* plan) {
  if (module == nullptr) return false;
  LoadBudget own;
  LoadBudget& pixels = budget != nullptr ? *budget : own;
  ModuleIconsPlan planHere;
  if (plan == nullptr || plan->module() != module || plan->kind() != kind) {
    planHere = ModuleIconsPlan(module, kind);
    uint64_t room = pixels.limit() > pixels.used() ? pixels.limit() - pixels.used() : 0;
    planHere.PickAhead(room);
    planHere.DecodeAhead();
    plan = &planHere;
  }
  plan->Load(items, standardIcons, pixels);
  return true;
}

}  // namespace

bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons, LoadBudget* budget,
                     ModuleIconsPlan* plan) {
  return loadModuleGroups(module, ModuleGroupKind::Icons, icons, &standardIcons, budget, plan);
}

bool LoadModuleCursors(HMODULE module, ImageItemList& cursors, LoadBudget* budget, ModuleIconsPlan* plan) {
  return loadModuleGroups(module, ModuleGroupKind::Cursors, cursors, nullptr, budget, plan);
}

}  // namespace glyph
