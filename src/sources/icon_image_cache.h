#pragma once
// The icon pictures that one file's entries have made so far, by the bytes they were made
// from. An entry that names the same bytes again gets a copy of the handle, which shares the
// picture: it costs neither a second decode nor any pixels, so the guards against hostile
// files (the budgets) never drop a picture that a valid file names twice.
#include <cstdint>
#include <map>
#include <utility>

#include "formats/bytes/byte_view.h"
#include "win32/win_types.h"

namespace glyph {

class IconImageCache {
 public:
  // What became of bytes named before: made (handle), refused (broken bytes), or unknown.
  enum class Seen : uint8_t { No, Made, Refused };
  struct Lookup {
    Seen seen = Seen::No;
    HICON copy = 0;  // for Made: a new handle sharing the picture (0 when none is left)
    bool png = false;  // for Made: the bytes are a PNG image
  };

  // key: where the bytes lie in the file and how many there are.
  Lookup Find(uint64_t offset, uint64_t size) const;
  void NoteMade(uint64_t offset, uint64_t size, HICON icon, bool png) {
    seen_[{offset, size}] = {icon, png};
  }
  void NoteRefused(uint64_t offset, uint64_t size) { seen_[{offset, size}] = {0, false}; }

 private:
  struct Made {
    HICON icon = 0;  // 0: refused
    bool png = false;
  };
  std::map<std::pair<uint64_t, uint64_t>, Made> seen_;
};

}  // namespace glyph
