/*
 * Builds one animated cursor file from a list of cursor pictures. AnimatedCursorFileData collects
 * the pictures by frame number, then either encodes the animation they were read from as it
 * stands, or puts a new one together from stored frames and frames encoded here. The size query
 * and the file writer both go through it, so an encoding error reaches both. The pictures' icons
 * must stay alive throughout, as the animations are borrowed from them.
 */
#include "writers/ani_file_writer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "formats/images/ani_file_encoder.h"
#include "formats/images/held_animation.h"
#include "formats/images/icon_file_encoder.h"
#include "formats/images/icon_image_encoder.h"
#include "win32/images/image_handles.h"
#include "writers/encode_failure.h"
#include "writers/output_file.h"

namespace glyph {
namespace {

// The pictures of one frame, in group order, and the animation they all still hold (null
// when one of them was made anew or they come from different animations).
struct FramePictures {
  // Points into the group, which must outlive this.
  std::vector<const ImageItem*> items;
  const HeldAnimation* animation = nullptr;
  // Stays true only while each picture holds the first one's animation and that is not null.
  bool fromOneAnimation = true;
  // Taken from the frame's first picture; used only when no step that was read is left.
  uint32_t rate = 0;
};

const HeldAnimation* AnimationOf(const ImageItem& item) {
  const IconImage* icon = FindIcon(item.handle);
  return icon != nullptr ? icon->animation.get() : nullptr;
}

// A cursor file of the frame's pictures, each with its hotspot.
Result<std::vector<uint8_t>> CursorFileOf(const std::vector<const ImageItem*>& items) {
  // These three run in parallel: one index means the same picture in each.
  std::vector<IconFileImage> entries;
  std::vector<CursorHotspot> hotspots;
  std::vector<std::vector<uint8_t>> blocks;
  for (const ImageItem* item : items) {
    const IconImage* icon = FindIcon(item->handle);
    if (icon == nullptr) return Error{ErrorCode::Malformed, "a frame's picture cannot be read"};
    auto layout = planIconImage(*icon, item->bitCount);
    if (!layout) return layout.error();
    auto block = encodeIconImage(*icon, *layout);
    if (!block) return block.error();
    entries.push_back(iconFileImageOf(*layout));
    hotspots.push_back({item->hotspotX, item->hotspotY});
    blocks.push_back(std::move(*block));
  }
  auto file = encodeIconDirectory(entries, std::span<const CursorHotspot>(hotspots));
  if (!file) return file.error();
  for (const std::vector<uint8_t>& block : blocks) file->insert(file->end(), block.begin(), block.end());
  return file;
}

}  // namespace

bool IsAnimationGroup(const ImageItemList& group) {
  return group.Count() > 0 && group.At(0).kind == ImageKind::Cursor && group.At(0).origin.animationFrame >= 0;
}

Result<std::vector<uint8_t>> AnimatedCursorFileData(const ImageItemList& group) {
  // The frames in the order the group first names them.
  std::vector<int32_t> order;
  std::map<int32_t, FramePictures> frames;
  for (const ImageItem& item : group) {
    if (item.kind != ImageKind::Cursor || item.origin.animationFrame < 0) continue;
    // A frame's pictures need not be neighbours in the group: the number finds the entry made for
    // the first of them.
    auto [at, added] = frames.try_emplace(item.origin.animationFrame);
    FramePictures& frame = at->second;
    const HeldAnimation* animation = AnimationOf(item);
    if (added) {
      order.push_back(item.origin.animationFrame);
      frame.animation = animation;
      frame.rate = item.origin.frameRate;
    }
    // Null is tested by itself because two pictures without an animation would otherwise compare
    // equal.
    if (animation == nullptr || animation != frame.animation) frame.fromOneAnimation = false;
    frame.items.push_back(&item);
  }
  if (order.empty()) return Error{ErrorCode::Malformed, "the group holds no frame of an animated cursor"};

  // The animation the group was read from: the first that a picture still holds.
  const HeldAnimation* whole = nullptr;
  for (const int32_t number : order) {
    if (frames[number].animation != nullptr) {
      whole = frames[number].animation;
      break;
    }
  }
  // The whole animation, unchanged: written as read.
  const bool allFromWhole = std::all_of(frames.begin(), frames.end(), [whole](const auto& entry) {
    return entry.second.fromOneAnimation && entry.second.animation == whole;
  });
  // The keys are distinct and not negative, so the right count and a greatest key of count - 1
  // prove that no frame is missing: of 3 frames, 0, 1, 2 pass, while 0, 1, 3 has the count but not
  // the last key.
  if (whole != nullptr && allFromWhole && frames.size() == whole->file.frames.size() &&
      frames.rbegin()->first == static_cast<int32_t>(whole->file.frames.size()) - 1) {
    return encodeAniFile(whole->file);
  }

  // What is there: each frame renumbered in group order.
  AniFile animation;
  if (whole != nullptr) {
    animation.header = whole->file.header;
    animation.title = whole->file.title;
    animation.author = whole->file.author;
  }
  // encodeAniFile reads the views at the end, so this has to live until then.
  std::vector<std::vector<uint8_t>> made;  // frames encoded here, which the views point into
  made.reserve(order.size());
  std::map<int32_t, uint32_t> written;  // frame as read -> frame as written
  for (const int32_t number : order) {
    const FramePictures& frame = frames[number];
    const bool stored = frame.fromOneAnimation && frame.animation == whole && whole != nullptr &&
                        static_cast<size_t>(number) < whole->file.frames.size();
    if (stored) {
      animation.frames.push_back(whole->file.frames[static_cast<size_t>(number)]);
    } else {
      auto bytes = CursorFileOf(frame.items);
      if (!bytes) return bytes.error();
      made.push_back(std::move(*bytes));
      animation.frames.emplace_back(made.back().data(), made.back().size());
    }
    // With frames 0, 2 and 3 left, this maps 0 to 0, 2 to 1 and 3 to 2.
    written.emplace(number, static_cast<uint32_t>(animation.frames.size() - 1));
  }
  if (whole != nullptr) {
    for (const AniStep& step : whole->file.steps) {
      // Steps keep their order and repeats; one that shows a dropped frame goes, and its rate with
      // it.
      const auto at = written.find(static_cast<int32_t>(step.frame));
      if (at != written.end()) animation.steps.push_back({at->second, step.rate});
    }
  }
  // No steps are left when there was no animation or none of its steps shows a frame written.
  // Frames were written in this order, so k is the frame's new number.
  if (animation.steps.empty()) {
    for (size_t k = 0; k < order.size(); ++k) {
      animation.steps.push_back({static_cast<uint32_t>(k), frames[order[k]].rate});
    }
  }
  return encodeAniFile(animation);
}

Result<OutputBytes> AnimatedCursorFileBytes(const ImageItemList& group) {
  auto data = AnimatedCursorFileData(group);
  if (!data) return data.error();
  return OutputBytes{data->size(), true};
}

WriteResult WriteAnimatedCursorFile(const ImageItemList& group, const std::string& path) {
  auto data = AnimatedCursorFileData(group);
  // Encoding comes before the output is opened, so a group that cannot be encoded leaves the
  // target alone.
  if (!data) return EncodeFailure(data.error());
  OutputFile output(path);
  if (!output.created()) return output.Finish();
  output.Write(*data);
  return output.Finish();
}

}  // namespace glyph
