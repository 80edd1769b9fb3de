#pragma once
// The state of the three lock keys, for the status bar's indicators.
#include <optional>

namespace glyph {

struct LockKeys {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

// nullopt where the window system does not tell (no X display).
std::optional<LockKeys> QueryLockKeys();

}  // namespace glyph
