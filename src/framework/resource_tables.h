#pragma once
// The shapes of the program's resources: a menu, an accelerator table, a toolbar's buttons
// and a string table. The program defines them as constant tables; the frame builds its
// menus, keys and bars from them, in the window's language: menu texts are looked up under
// the context "glyph::Menu", strings under "glyph::StringTable" (marked where the program
// defines them, commands/translatable.h).
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyph {

inline constexpr const char* kMenuContext = "glyph::Menu";
inline constexpr const char* kStringTableContext = "glyph::StringTable";

enum class MenuEntryKind : uint8_t { Item, Separator, Popup };

struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::Item;
  const char* text = "";                  // UTF-8; '&' marks the mnemonic, "\t" puts the key text right
  uint32_t id = 0;                        // Item only
  std::span<const MenuEntry> items = {};  // Popup only
  bool grayed = false;
};

constexpr MenuEntry MenuItem(const char* text, uint32_t id, bool grayed = false) {
  return {MenuEntryKind::Item, text, id, {}, grayed};
}
constexpr MenuEntry MenuSeparator() { return {MenuEntryKind::Separator, "", 0, {}, false}; }
constexpr MenuEntry MenuPopup(const char* text, std::span<const MenuEntry> items) {
  return {MenuEntryKind::Popup, text, 0, items, false};
}

struct AcceleratorEntry {
  const char* key;  // in QKeySequence's portable text form: "Ctrl+O", "F1"
  uint32_t id;
};

// A toolbar button's command; 0 stands for a separator.
inline constexpr uint32_t kToolbarSeparator = 0;

struct StringEntry {
  uint32_t id;
  const char* text;  // UTF-8
};

class StringTable {
 public:
  constexpr explicit StringTable(std::span<const StringEntry> entries) : entries_(entries) {}

  // The string as the program defines it.
  std::optional<std::string_view> Find(uint32_t id) const;
  // The string in the window's language, or an empty text.
  std::string Load(uint32_t id) const;
  // A command's string is "status-bar prompt\ntooltip"; either part may be missing.
  std::string Prompt(uint32_t id) const;
  std::string Tooltip(uint32_t id) const;

 private:
  std::span<const StringEntry> entries_;
};

// A menu entry's text in the window's language.
QString MenuText(const char* text);

}  // namespace glyph
