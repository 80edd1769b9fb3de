#include "sources/module_icons.h"

#include <algorithm>
#include <optional>
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/images/icon_file_format.h"
#include "formats/images/icon_image_decoder.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "base/worker_pool.h"
#include "model/icon_from_bits.h"
#include "sources/group_icon_dir.h"
#include "sources/resource_origin.h"

namespace glyph {
namespace {

// The bytes of resource name of type, or an empty view when the module has no such
// resource or its data cannot be read.
ByteView resourceBytes(const ResourceTable& table, uint16_t type, const ResourceName& name) {
  const ResourceRecord* record = table.find(type, name);
  return record != nullptr && record->readable ? record->payload : ByteView();
}

// How many times over the groups of one module may use the bytes of its icon images. Groups
// may share an image now and then; entries that name the same image again and again (a few
// bytes of group directory each) would otherwise make a small module fill memory.
constexpr uint64_t kSharedImageUses = 16;

// The image bytes that the groups of one module may still hand on: kSharedImageUses times
// the bytes that the module's icon resources cover. Resources whose bytes overlap are
// counted once, so that many names for the same data do not widen the budget.
class IconBudget {
 public:
  explicit IconBudget(const ResourceTable& table) {
    const std::vector<uint32_t>* names = table.namesOf(RT_ICON);
    if (names == nullptr) return;
    // All of them lie in the one module, so their addresses can be compared.
    std::vector<std::pair<const uint8_t*, const uint8_t*>> ranges;
    ranges.reserve(names->size());
    for (uint32_t index : *names) {
      const ResourceRecord& record = table.record(index);
      const ByteView bytes = record.readable ? record.payload : ByteView();
      if (!bytes.empty()) ranges.emplace_back(bytes.data(), bytes.data() + bytes.size());
    }
    std::sort(ranges.begin(), ranges.end());
    uint64_t covered = 0;
    const uint8_t* reached = nullptr;
    for (const auto& [start, end] : ranges) {
      const uint8_t* from = reached != nullptr && reached > start ? reached : start;
      if (end > from) covered += static_cast<uint64_t>(end - from);
      if (reached == nullptr || end > reached) reached = end;
    }
    left_ = covered * kSharedImageUses;
  }

  bool take(uint64_t bytes) {
    if (bytes > left_) return false;
    left_ -= bytes;
    return true;
  }

 private:
  uint64_t left_ = 0;
};

using Picture = PreparedModuleIcons::Picture;

// Adds one group's pictures to prepared, passing over entries as loading does: an entry whose
// image cannot be read, or whose bytes the budget no longer covers, has no picture. Every
// other entry takes its bytes from the budget whether or not they decode.
void planIconGroup(const ResourceName& groupName, ByteView group, const ResourceTable& table,
                   IconBudget& budget, PreparedModuleIcons& prepared) {
  prepared.groupStarts.push_back(prepared.pictures.size());
  if (group.empty()) return;

  ImageItem item;
  item.kind = ImageKind::Icon;

  int32_t entryIndex = -1;
  for (const GRPICONDIRENTRY& entry : parseGroupIconDir(group)) {
    ++entryIndex;
    item.width = iconEntrySide(entry.bWidth);
    item.height = iconEntrySide(entry.bHeight);
    item.planes = entry.wPlanes;
    item.bitCount = entry.wBitCount;
    // An 8-bit colour count never reaches 256, so this gives 1, 4 or 32.
    if (item.bitCount == 0) item.SetBitCountFromColors(entry.bColorCount);
    if (item.planes == 0) item.planes = 1;

    const ResourceRecord* imageRecord = table.find(RT_ICON, ResourceName::Number(entry.nId));
    const ByteView image = imageRecord != nullptr && imageRecord->readable ? imageRecord->payload : ByteView();
    if (image.empty()) continue;
    // The entry's length; a length of 0, or more than the resource holds, gives the
    // resource's own bytes, as the system's loader reads such files.
    const uint32_t size = entry.dwBytesInRes == 0 || entry.dwBytesInRes > image.size()
                              ? static_cast<uint32_t>(image.size())
                              : entry.dwBytesInRes;
    if (!budget.take(size)) continue;
    const ByteView bits = image.clamp(0, size);
    Picture& picture = prepared.pictures.emplace_back();
    picture.item = item;
    // A PNG image always becomes a 32-bit picture with alpha, whatever its entry says;
    // recording less would make a later save drop its alpha.
    if (isPngData(bits)) picture.item.bitCount = 32;
    picture.item.origin = IconImageOrigin(imageRecord, groupName, entry.nId, entryIndex, bits);
    picture.bits = bits;
  }
}

// Every planned picture, decoded ahead on all threads.
void decodePictures(PreparedModuleIcons& prepared) {
  uint64_t pixels = 0;  // as the entries state them: only a measure of the work
  for (const Picture& picture : prepared.pictures) pixels += uint64_t{picture.item.width} * picture.item.height;
  parallelForIf(pixels >= kParallelDecodePixels, prepared.pictures.size(), [&prepared](size_t i) {
    Picture& picture = prepared.pictures[i];
    auto icon = DecodeIconBits(picture.bits.data(), static_cast<uint32_t>(picture.bits.size()));
    if (icon) picture.icon = std::move(icon).value();
  });
}

size_t groupEnd(const PreparedModuleIcons& prepared, size_t group) {
  return group + 1 < prepared.groupStarts.size() ? prepared.groupStarts[group + 1]
                                                 : prepared.pictures.size();
}

// Makes the handles of one prepared group in entry order and appends its items; when best is
// given and the group added items, reports the group's standard icon through it (handle 0
// when it has none). True when at least one item was appended.
bool addIconGroup(PreparedModuleIcons& prepared, size_t group, ImageItemList& icons, ImageItem* best) {
  const int32_t before = icons.Count();
  for (size_t i = prepared.groupStarts[group]; i < groupEnd(prepared, group); ++i) {
    Picture& picture = prepared.pictures[i];
    if (!picture.icon) continue;
    const HICON icon = IconFromDecoded(std::move(*picture.icon));
    picture.icon.reset();
    if (icon == 0) continue;
    ImageItem item = picture.item;
    item.handle = icon;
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

bool LoadIconGroup(const ResourceName& name, HMODULE module, ImageItemList& icons, ImageItem* best) {
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return false;
  IconBudget budget(*table);
  PreparedModuleIcons prepared;
  planIconGroup(name, resourceBytes(*table, RT_GROUP_ICON, name), *table, budget, prepared);
  decodePictures(prepared);
  return addIconGroup(prepared, 0, icons, best);
}

PreparedModuleIcons PrepareModuleIcons(HMODULE module) {
  PreparedModuleIcons prepared;
  if (module == nullptr) return prepared;
  prepared.listed = true;
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return prepared;  // a handle that is not live lists nothing
  const std::vector<uint32_t>* groups = table->namesOf(RT_GROUP_ICON);
  if (groups == nullptr) return prepared;
  IconBudget budget(*table);  // one for all the groups of the module

  // The group records in directory order, each read once.
  for (uint32_t index : *groups) {
    const ResourceRecord& group = table->record(index);
    planIconGroup(group.name, group.readable ? group.payload : ByteView(), *table, budget, prepared);
  }
  decodePictures(prepared);
  return prepared;
}

bool AddModuleIcons(PreparedModuleIcons& prepared, ImageItemList& icons, ImageItemList& standardIcons) {
  if (!prepared.listed) return false;
  const int32_t base = icons.Count();
  // Every listed group takes a number, including the ones that yield nothing.
  for (size_t group = 0; group < prepared.groupStarts.size(); ++group) {
    const int32_t groupIndex = base + static_cast<int32_t>(group);
    const int32_t start = icons.Count();
    ImageItem best;
    best.handle = 0;
    const bool added = addIconGroup(prepared, group, icons, &best);
    for (int32_t i = start; i < icons.Count(); ++i) icons.At(i).groupIndex = groupIndex;
    if (added && best.handle != 0) {
      best.groupIndex = groupIndex;
      standardIcons.Append(best);
    }
  }
  return true;
}

bool LoadModuleIcons(HMODULE module, ImageItemList& icons, ImageItemList& standardIcons) {
  PreparedModuleIcons prepared = PrepareModuleIcons(module);
  return AddModuleIcons(prepared, icons, standardIcons);
}

}  // namespace glyph
