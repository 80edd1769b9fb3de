#include "framework/resource_tables.h"

namespace glyph {

std::optional<std::string_view> StringTable::Find(uint32_t id) const {
  for (const StringEntry& entry : entries_) {
    if (entry.id == id) return std::string_view(entry.text);
  }
  return std::nullopt;
}

std::string StringTable::Load(uint32_t id) const { return std::string(Find(id).value_or("")); }

std::string StringTable::Prompt(uint32_t id) const {
  const std::string_view text = Find(id).value_or("");
  return std::string(text.substr(0, text.find('\n')));
}

std::string StringTable::Tooltip(uint32_t id) const {
  const std::string_view text = Find(id).value_or("");
  const size_t lineFeed = text.find('\n');
  return lineFeed == std::string_view::npos ? std::string() : std::string(text.substr(lineFeed + 1));
}

}  // namespace glyph
