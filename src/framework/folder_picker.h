#pragma once
// The folder picker.
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace glyph {

// Where the picker opens for a folder typed as text (white space around it ignored, a
// relative text taken from the current folder): that folder when it exists, otherwise its
// nearest existing parent. Always an absolute path.
QString StartingFolder(const std::string& typed);

// The chosen folder's path (no final '/' except for the root), or nullopt when cancelled.
// The picker opens at StartingFolder(startFolder). The desktop's own picker is used where
// it offers one.
std::optional<std::string> BrowseForFolder(QWidget* owner, const std::string& title,
                                           const std::string& startFolder);

}  // namespace glyph
