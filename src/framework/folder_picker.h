#pragma once
// The folder picker.
#include <optional>
#include <string>

class QWidget;

namespace glyph {

// The chosen folder's path (no final '/' except for the root), or nullopt when cancelled.
std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title);

}  // namespace glyph
