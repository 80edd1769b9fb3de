#include "sources/module_icons.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "formats/bytes/checked_alloc.h"
#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "model/icon_from_bits.h"
#include "sources/group_icon_dir.h"
#include "sources/icon_image_cache.h"
#include "sources/icon_images_ahead.h"
#include "sources/resource_origin.h"

namespace glyph {
namespace {

// The bytes of resource name of type, or an empty view when the module has no such
// resource or its data cannot be read.
ByteView resourceBytes(const ResourceTable& table, uint16_t type, const ResourceName& name) {
  const ResourceRecord* record = table.find(type, name);
  return record != nullptr && record->readable ? record->payload : ByteView();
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

// What the groups of one module may still do: hand on image bytes (kSharedImageUses times
// what the icon resources cover) and read group entries (no more than the group resources
// can hold, an entry read again through another group counted as a new one), so that the
// work of loading stays a small multiple of the file's size.
class GroupLimits {
 public:
  explicit GroupLimits(const ResourceTable& table)
      : imageBytesLeft_(coveredBytes(table, RT_ICON) * kSharedImageUses),
        groupBytes_(coveredBytes(table, RT_GROUP_ICON)),
        entriesLeft_(groupBytes_ / sizeof(GRPICONDIRENTRY)) {}

  bool takeImageBytes(uint64_t bytes) {
    if (bytes > imageBytesLeft_) {
      imagesRefused_ = true;
      return false;
    }
    imageBytesLeft_ -= bytes;
    return true;
  }
  // How many of the claimed entries of one group may still be read; the rest are counted.
  uint64_t takeEntries(uint64_t claimed) {
    claimed_ += claimed;
    const uint64_t granted = std::min(claimed, entriesLeft_);
    entriesLeft_ -= granted;
    read_ += granted;
    return granted;
  }

  // Tells budget what was left out, once for the module.
  void report(LoadBudget& budget) const {
    if (claimed_ > read_) {
      budget.NoteStopped("its icon groups name " + std::to_string(claimed_) +
                         " entries, more than their " + std::to_string(groupBytes_) +
                         " bytes can hold; reading stopped after " + std::to_string(read_));
    }
    if (imagesRefused_) {
      budget.NoteStopped("its icon groups name more image data than its icon resources hold; the rest was left out");
    }
  }

 private:
  uint64_t imageBytesLeft_;
  uint64_t groupBytes_;
  uint64_t entriesLeft_;
  uint64_t claimed_ = 0;
  uint64_t read_ = 0;
  bool imagesRefused_ = false;
};

// Everything the groups of one module share while they load.
struct ModuleLoad {
  const ResourceTable& table;
  GroupLimits limits;
  IconImageCache made;
  LoadBudget& budget;
  IconImagesAhead ahead;
};

// The image an entry names: its length; a length of 0, or more than the resource holds,
// gives the resource's own bytes, as the system's loader reads such files. Empty when the
// entry names no readable image.
ByteView entryImage(const GRPICONDIRENTRY& entry, const ResourceRecord* imageRecord) {
  const ByteView resource = imageRecord != nullptr && imageRecord->readable ? imageRecord->payload : ByteView();
  if (resource.empty()) return resource;
  return entry.dwBytesInRes == 0 || entry.dwBytesInRes > resource.size() ? resource
                                                                         : resource.clamp(0, entry.dwBytesInRes);
}

// Walks the groups as LoadModuleIcons will, with copies of its limits, and picks every
// image it would decode while no earlier picture has failed, as long as it fits in room,
// which shrinks by what is picked. The room bounds what is decoded ahead, so this never
// holds more than loading may. False when some image did not fit.
bool planAhead(const ResourceTable& table, const std::vector<uint32_t>& groups, GroupLimits limits,
               uint64_t& room, IconImagesAhead& ahead) {
  bool allFit = true;
  std::set<std::pair<uint64_t, uint64_t>> seen;
  for (uint32_t index : groups) {
    const ResourceRecord& record = table.record(index);
    const ByteView group = record.readable ? record.payload : ByteView();
    if (group.empty()) continue;
    const uint64_t granted = limits.takeEntries(claimedGroupIconEntries(group));
    for (const GRPICONDIRENTRY& entry : parseGroupIconDir(group, granted)) {
      const ByteView image = entryImage(entry, table.find(RT_ICON, ResourceName::Number(entry.nId)));
      if (image.empty() || !seen.insert({addressOf(image), image.size()}).second) continue;
      const uint64_t cost = iconImageDecodedBytes(image);
      if (cost > room) {  // the budget refuses it, and tries it again when named again
        allFit = false;
        continue;
      }
      if (!limits.takeImageBytes(image.size())) continue;
      room -= cost;
      ahead.add(image);
    }
  }
  return allFit;
}

void decodeAhead(const std::vector<uint32_t>& groups, ModuleLoad& load) {
  uint64_t room = load.budget.limit() > load.budget.used() ? load.budget.limit() - load.budget.used() : 0;
  planAhead(load.table, groups, load.limits, room, load.ahead);
  load.ahead.decodeAll();
}

// IconFromBits for image, from the picture decoded ahead when there is one.
HICON makeIcon(ByteView image, ModuleLoad& load, std::string* why) {
  std::optional<Result<IconImage>> decoded = load.ahead.take(image);
  if (!decoded) return IconFromBits(image.data(), static_cast<uint32_t>(image.size()), why);
  return IconFromDecoded(std::move(*decoded), why);
}

// The icon for image: a copy of the one made from the same bytes before, or a new one when
// the limits and the budget allow it. 0 when there is none.
HICON iconFor(ByteView image, ModuleLoad& load) {
  const IconImageCache::Lookup seen = load.made.Find(addressOf(image), image.size());
  if (seen.seen == IconImageCache::Seen::Made) return seen.copy;
  if (seen.seen == IconImageCache::Seen::Refused) return 0;
  const uint64_t cost = iconImageDecodedBytes(image);
  if (!load.budget.TakePixels(cost)) return 0;  // tried again when named again
  if (!load.limits.takeImageBytes(image.size())) {
    load.budget.ReturnPixels(cost);
    return 0;
  }
  std::string why;
  const HICON icon = makeIcon(image, load, &why);
  if (icon == 0) {
    load.budget.ReturnPixels(cost);
    if (why == kOutOfMemoryForPixels) load.budget.NoteOutOfMemory("an icon image");
    load.made.NoteRefused(addressOf(image), image.size());
    return 0;
  }
  load.made.NoteMade(addressOf(image), image.size(), icon, false);
  return icon;
}

bool loadIconGroup(const ResourceName& groupName, ByteView group, ImageItemList& icons,
                   ImageItem* best, ModuleLoad& load) {
  if (group.empty()) return false;

  const int32_t before = icons.Count();
  ImageItem item;
  item.kind = ImageKind::Icon;

  const uint64_t granted = load.limits.takeEntries(claimedGroupIconEntries(group));
  int32_t entryIndex = -1;
  for (const GRPICONDIRENTRY& entry : parseGroupIconDir(group, granted)) {
    ++entryIndex;
    item.width = iconEntrySide(entry.bWidth);
    item.height = iconEntrySide(entry.bHeight);
    item.planes = entry.wPlanes;
    item.bitCount = entry.wBitCount;
    // An 8-bit colour count never reaches 256, so this gives 1, 4 or 32.
    if (item.bitCount == 0) item.SetBitCountFromColors(entry.bColorCount);
    if (item.planes == 0) item.planes = 1;

    const ResourceRecord* imageRecord = load.table.find(RT_ICON, ResourceName::Number(entry.nId));
    const ByteView image = entryImage(entry, imageRecord);
    if (image.empty()) continue;
    const HICON icon = iconFor(image, load);
    if (icon == 0) continue;
    // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
    // recording less would make a later save drop its alpha.
    if (isPngData(image)) item.bitCount = 32;
    item.handle = icon;
    item.origin = IconImageOrigin(imageRecord, groupName, entry.nId, entryIndex, image);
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

}  // namespace

struct ModuleIconsAhead::Pictures : IconImagesAhead {};

ModuleIconsAhead::ModuleIconsAhead() = default;
ModuleIconsAhead::~ModuleIconsAhead() = default;
ModuleIconsAhead::ModuleIconsAhead(ModuleIconsAhead&&) noexcept = default;
ModuleIconsAhead& ModuleIconsAhead::operator=(ModuleIconsAhead&&) noexcept = default;

bool ModuleIconsAhead::Plan(HMODULE of, uint64_t& room) {
  module = nullptr;
  pictures.reset();
  const ResourceTable* table = ModuleResources(of);
  if (table == nullptr) return true;
  const std::vector<uint32_t>* groups = table->namesOf(RT_GROUP_ICON);
  if (groups == nullptr) return true;
  pictures = std::make_unique<Pictures>();
  module = of;
  return planAhead(*table, *groups, GroupLimits(*table), room, *pictures);
}

void ModuleIconsAhead::Decode() {
  if (pictures) pictures->decodeAll();
}

bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best,
                   LoadBudget* budget) {
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return false;
  LoadBudget own;
  ModuleLoad load{*table, GroupLimits(*table), {}, budget != nullptr ? *budget : own, {}};
  const bool added = loadIconGroup(name, resourceBytes(*table, RT_GROUP_ICON, name), icons, best, load);
  load.limits.report(load.budget);
  return added;
}

bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons,
                     LoadBudget* budget, ModuleIconsAhead* decoded) {
  if (module == nullptr) return false;
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return true;  // a handle that is not live lists nothing
  const std::vector<uint32_t>* groups = table->namesOf(RT_GROUP_ICON);
  if (groups == nullptr) return true;
  const int32_t base = icons.Count();
  LoadBudget own;
  ModuleLoad load{*table, GroupLimits(*table), {}, budget != nullptr ? *budget : own, {}};
  if (decoded != nullptr && decoded->module == module && decoded->pictures) {
    load.ahead = std::move(*decoded->pictures);
  } else {
    decodeAhead(*groups, load);
  }

  // The group records in directory order, each read once. Every listed group takes a
  // number, including the ones that yield nothing.
  int32_t position = 0;
  for (uint32_t index : *groups) {
    const ResourceRecord& group = table->record(index);
    const int32_t groupIndex = base + position++;
    const int32_t start = icons.Count();
    ImageItem best;
    best.handle = 0;
    const ByteView bytes = group.readable ? group.payload : ByteView();
    const bool added = loadIconGroup(group.name, bytes, icons, &best, load);
    for (int32_t i = start; i < icons.Count(); ++i) icons.At(i).groupIndex = groupIndex;
    if (added && best.handle != 0) {
      best.groupIndex = groupIndex;
      standardIcons.Append(best);
    }
  }
  load.limits.report(load.budget);
  return true;
}

}  // namespace glyph
