#pragma once
// What a writer reports: the file was written whole, or why it was not.
#include <string>
#include <utility>

namespace glyph {

struct WriteResult {
  bool ok = false;
  // Why the file was not written, plain and short: the system's words for a refused file
  // ("Permission denied", "No space left on device"), or the writer's own ("the picture
  // cannot be read"). Empty on success.
  std::string reason;
  // The file system had no room left (full, or the user's quota used up): a batch stops
  // there, since every further file would fail the same way.
  bool outOfSpace = false;

  explicit operator bool() const { return ok; }
  static WriteResult Success() { return WriteResult{true, {}}; }
  static WriteResult Failure(std::string why) { return WriteResult{false, std::move(why)}; }
  static WriteResult NoSpace(std::string why) { return WriteResult{false, std::move(why), true}; }
};

// The writers' own reasons.
namespace write_failure {
inline constexpr const char* kUnreadable = "the picture cannot be read";
inline constexpr const char* kTooLarge = "the picture is too large to be saved";
inline constexpr const char* kNoMemory = "not enough memory";
inline constexpr const char* kNotAPicture = "neither an icon nor a bitmap";
inline constexpr const char* kTooManyIcons = "too many icons for one icon file";
}  // namespace write_failure

}  // namespace glyph
