#include "sources/ani_file_reader.h"

#include <algorithm>
#include <map>
#include <new>
#include <optional>
#include <utility>

#include "formats/bytes/checked_alloc.h"
#include "formats/bytes/limits.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "win32/files/read_only_file.h"

namespace glyph {

AniFilePlan::AniFilePlan() : held_(Error{ErrorCode::Truncated, "the file was not read"}) {}
AniFilePlan::~AniFilePlan() = default;
AniFilePlan::AniFilePlan(AniFilePlan&&) noexcept = default;
AniFilePlan& AniFilePlan::operator=(AniFilePlan&&) noexcept = default;

namespace {

// The frames of animation, each planned as the icon or cursor file it holds.
std::vector<IconFilePlan> planFrames(const std::shared_ptr<const HeldAnimation>& animation) {
  std::vector<IconFilePlan> frames(animation->file.frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string name = "frame ";
    name += std::to_string(i + 1);
    frames[i].ReadFrame(animation->file.frames[i], animation, std::move(name));
  }
  return frames;
}

}  // namespace

void AniFilePlan::Read(const std::string& path) {
  ReadOnlyFile file(path);
  planned_ = true;
  frames_.clear();
  const uint64_t size = file.Size();
  if (size > limits::kMaxBufferBytes) {
    held_ = Error{ErrorCode::OverLimit, "an animated cursor larger than the 256 MiB limit"};
    return;
  }
  std::optional<std::vector<uint8_t>> bytes = tryAllocateBytes(static_cast<size_t>(size));
  if (!bytes) {
    held_ = outOfMemoryFor(size);
    return;
  }
  bytes->resize(file.Read(*bytes));  // shorter when the file shrank meanwhile
  held_ = holdAniFile(std::move(*bytes));
  if (held_) frames_ = planFrames(*held_);
}

void AniFilePlan::Hold(ByteView bytes) {
  planned_ = true;
  frames_.clear();
  std::optional<std::vector<uint8_t>> copy = tryAllocateBytes(bytes.size());
  if (!copy) {
    held_ = outOfMemoryFor(bytes.size());
    return;
  }
  std::copy_n(bytes.data(), bytes.size(), copy->data());
  held_ = holdAniFile(std::move(*copy));
  if (held_) frames_ = planFrames(*held_);
}

void AniFilePlan::Share(std::shared_ptr<const HeldAnimation> animation) {
  planned_ = true;
  frames_ = planFrames(animation);
  held_ = std::move(animation);
}

bool AniFilePlan::PickAhead(uint64_t& room) {
  bool allFit = true;
  for (IconFilePlan& frame : frames_) allFit = frame.PickAhead(room) && allFit;
  return allFit;
}

void AniFilePlan::DecodeAhead() {
  for (IconFilePlan& frame : frames_) frame.DecodeAhead();
}

void AniFilePlan::ForgetAhead() {
  for (IconFilePlan& frame : frames_) frame.ForgetAhead();
}

bool AniFilePlan::Load(const std::string& path, ImageItemList& cursors, int32_t group,
                       const ImageOrigin& origin, std::string* why, LoadBudget& budget) {
  if (!held_) {
    if (why != nullptr) *why = held_.error().message;
    return false;
  }
  const AniFile& animation = (*held_)->file;
  const int32_t before = cursors.Count();
  std::string firstProblem;
  for (size_t f = 0; f < frames_.size(); ++f) {
    // A frame of an icon file lands among the icons, and its standard icon is of no use here:
    // both lists are this frame's own.
    ImageItemList pictures;
    ImageItemList unused;
    std::string problem;
    frames_[f].Load(path, pictures, unused, nullptr, &pictures, &problem, budget);
    if (pictures.Count() == 0 && firstProblem.empty()) {
      firstProblem = "frame ";
      firstProblem += std::to_string(f + 1);
      firstProblem += ": ";
      firstProblem += problem;
    }
    for (ImageItem item : pictures) {
      item.kind = ImageKind::Cursor;
      item.groupIndex = group;
      const bool storedAsPng = item.origin.storedAsPng;
      item.origin = origin;
      item.origin.storedAsPng = storedAsPng;
      item.origin.indexInGroup = cursors.Count() - before;
      item.origin.animationFrame = static_cast<int32_t>(f);
      item.origin.frameRate = frameRate(animation, static_cast<uint32_t>(f));
      cursors.Append(item);
    }
  }
  const bool appended = cursors.Count() > before;
  if (!appended && why != nullptr) *why = firstProblem.empty() ? "no frame could be read" : firstProblem;
  return appended;
}

int32_t NextGroupNumber(const ImageItemList& items) {
  if (items.Count() == 0) return 0;
  return std::max(items.Count(), items.Back().groupIndex + 1);
}

bool ReadAniFile(const std::string& path, ImageItemList& cursors, std::string* why, LoadBudget* budget,
                 AniFilePlan* plan) {
  LoadBudget fallback;
  LoadBudget& pixels = budget != nullptr ? *budget : fallback;
  AniFilePlan own;
  if (plan == nullptr || !plan->Planned()) {
    own.Read(path);
    DecodeAheadWithin(own, pixels.limit() > pixels.used() ? pixels.limit() - pixels.used() : 0);
    plan = &own;
  }
  ImageOrigin origin;
  origin.group.kind = ResourceId::Kind::None;
  return plan->Load(path, cursors, NextGroupNumber(cursors), origin, why, pixels);
}

bool LoadModuleAnimatedCursors(HMODULE module, ImageItemList& cursors, LoadBudget* budget) {
  if (module == nullptr) return false;
  const ResourceTable* table = ModuleResources(module);
  if (table == nullptr) return true;
  LoadBudget fallback;
  LoadBudget& pixels = budget != nullptr ? *budget : fallback;
  // As a module's cursor groups: every resource listed takes the next number, even one that
  // gives nothing.
  int32_t group = NextGroupNumber(cursors);
  // Resources that name the same bytes (as linkers that fold identical data make them) share
  // one copy of them. Each copy is held as long as its pictures live, so it counts against
  // the load's budget as a stored PNG's bytes do: a module cannot make many copies of one
  // large payload.
  std::map<std::pair<const uint8_t*, size_t>, std::shared_ptr<const HeldAnimation>> held;
  for (const uint16_t type : {RT_ANICURSOR, RT_ANIICON}) {
    const std::vector<uint32_t>* names = table->namesOf(type);
    if (names == nullptr) continue;
    for (const uint32_t index : *names) {
      const ResourceRecord& record = table->record(index);
      const int32_t number = group++;
      std::string where = type == RT_ANICURSOR ? "animated cursor " : "animated icon ";
      if (record.name.isNumber()) {
        where += '#';
        where += std::to_string(record.name.number());
      } else {
        where += record.name.text();
      }
      if (!record.readable) {
        where += ": its data cannot be read";
        pixels.NotePictureFailed({ErrorCode::OutOfRange, std::move(where)});
        continue;
      }
      AniFilePlan plan;
      const std::pair<const uint8_t*, size_t> bytes{record.payload.data(), record.payload.size()};
      if (const auto same = held.find(bytes); same != held.end()) {
        plan.Share(same->second);
      } else {
        if (!pixels.TakePixels(record.payload.size())) continue;  // counted as skipped
        plan.Hold(record.payload);
        if (plan.Decoded()) {
          held.emplace(bytes, plan.Held());
        } else {
          pixels.ReturnPixels(record.payload.size());
        }
      }
      ImageOrigin origin;
      origin.resourceType = type;
      origin.name.Set(record.name);
      origin.language = record.language;
      origin.group.Set(record.name);
      std::string why;
      // The frames' own failures are noted as they happen; an animation that cannot be taken
      // apart at all is noted here.
      if (!plan.Load({}, cursors, number, origin, &why, pixels) && !plan.Decoded()) {
        where += ": ";
        where += why;
        pixels.NotePictureFailed({plan.Refusal().code, std::move(where)});
      }
    }
  }
  return true;
}

}  // namespace glyph
