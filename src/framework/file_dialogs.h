#pragma once
// The file dialogs, fed with the program's filter strings "description|pattern|...||".
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/box_types.h"

class QWidget;

namespace glyph {

// One Qt name filter per description: "description (patterns)". The patterns, separated by
// ';' in the program's form, match without regard to case as on the system the filters
// were written for, and "*.*" means every file. Pairs without a pattern are dropped.
QStringList QtNameFilters(std::string_view programFilter);

// What the open dialog hands back for the chosen files (absolute paths, all in one folder):
// one file as its full path; several as their folder without a final '/' and their names.
fw::ChosenFiles ShapeOpenResult(const QStringList& chosenFiles);

// Open, several files allowed; the first filter is selected. nullopt when cancelled.
std::optional<fw::ChosenFiles> RunOpenFileDialog(QWidget* owner, std::string_view filter,
                                                 const std::optional<std::string>& initialFolder);
// The full path that a typed path stands for under the file type of that index.
using SaveNameCompleter = std::function<std::string(const std::string& typedPath, size_t type)>;

// A line of text under the file type, for what a save needs besides the file's name. The
// dialog is then always Qt's own, since a desktop's dialog takes no line of the program's.
struct SaveDialogLine {
  QString label;        // with its mnemonic
  QString placeholder;  // shown while the line is empty
  QString text;         // what it holds when the dialog opens; after OK, what the user left in it
  // Why the text cannot be taken, shown in a message over the dialog, which stays open;
  // empty when it can. Asked before anything else when the user confirms.
  std::function<QString(const QString& text)> problem;
};

// Save: the first type is chosen; a name typed without extension gets the chosen type's
// (defaultExtension for the first), then completeName, when given, has the last word on the
// name. An existing file is replaced only after the user agrees, asked about the completed
// name. The full path and the type chosen, or nullopt. line, when given, is shown beneath the
// file type and holds the user's text afterwards.
std::optional<fw::SavedFile> RunSaveFileDialog(QWidget* owner, std::string_view filter,
                                               const std::string& defaultExtension,
                                               const SaveNameCompleter& completeName = {},
                                               SaveDialogLine* line = nullptr);

}  // namespace glyph
