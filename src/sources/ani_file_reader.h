#pragma once
// Animated cursors into ImageItems: .ani files, and the animated cursor resources of
// modules (RT_ANICURSOR, RT_ANIICON), each of which is such a file. An animation is one
// group of cursors; each frame (a whole icon or cursor file) is read as the icon file reader
// reads a file, and its pictures become items of kind Cursor that carry the frame's index
// and display rate. A frame of a cursor file keeps its images' hotspots; a frame of an icon
// file, which has none, points with its top left pixel (0, 0).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/images/held_animation.h"
#include "model/image_item_list.h"
#include "sources/icon_file_reader.h"
#include "sources/load_budget.h"
#include "sources/picture_plan.h"
#include "win32/modules/module_loader.h"

namespace glyph {

class AniFilePlan final : public PicturePlan {
 public:
  AniFilePlan();
  ~AniFilePlan() override;
  AniFilePlan(AniFilePlan&&) noexcept;
  AniFilePlan& operator=(AniFilePlan&&) noexcept;

  // Reads the file at path whole (a file past the buffer limit, or one that memory cannot
  // hold, is refused with its reason) and plans its frames. Throws FileOpenError.
  void Read(const std::string& path);
  // Plans the animation that bytes hold, copied: a module's resource.
  void Hold(ByteView bytes);
  // Plans an animation held already (another resource naming the same bytes).
  void Share(std::shared_ptr<const HeldAnimation> animation);
  // The animation held; null when none could be.
  std::shared_ptr<const HeldAnimation> Held() const { return held_ ? *held_ : nullptr; }
  // True once Read or Hold ran.
  bool Planned() const { return planned_; }
  // False when the bytes are no animated cursor that can be read (or were not read);
  // Refusal then says why.
  bool Decoded() const { return static_cast<bool>(held_); }
  Error Refusal() const { return held_ ? Error{} : held_.error(); }

  bool PickAhead(uint64_t& room) override;
  void DecodeAhead() override;
  void ForgetAhead() override;

  // Every picture of every frame, in frame order, appended to cursors as one group numbered
  // group, its items stamped with origin (their frame, rate and place in the group added).
  // A frame that gives no picture is left out, noted in budget with its reason. True when a
  // picture was appended; otherwise why, when given, says why not.
  bool Load(const std::string& path, ImageItemList& cursors, int32_t group, const ImageOrigin& origin,
            std::string* why, LoadBudget& budget);

 private:
  bool planned_ = false;
  Result<std::shared_ptr<const HeldAnimation>> held_;
  std::vector<IconFilePlan> frames_;
};

// The group number that the next group appended to items takes: one past the last item's
// group and no less than the count of items (so that a group never runs on into the one
// before it).
int32_t NextGroupNumber(const ImageItemList& items);

// The .ani file at path into cursors, as one group. plan, when it holds the file (read, and
// perhaps decoded ahead, for a batch), is followed; otherwise the file is read here. Budget
// and why as for ReadIconFile. Throws FileOpenError.
bool ReadAniFile(const std::string& path, ImageItemList& cursors, std::string* why = nullptr,
                 LoadBudget* budget = nullptr, AniFilePlan* plan = nullptr);

// Every RT_ANICURSOR and then every RT_ANIICON resource of the module into cursors, one
// group each, in directory order; a resource that is no animated cursor is noted in budget
// and left out. False only when module is null.
bool LoadModuleAnimatedCursors(HMODULE module, ImageItemList& cursors, LoadBudget* budget = nullptr);

}  // namespace glyph
