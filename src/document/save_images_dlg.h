#pragma once
// The batch save dialog's values and its OK checks, without a window. The document keeps one
// object for its whole life, so each opening shows the values of the last accepted OK; a
// cancelled dialog leaves them as they were. The window layer puts dialog 135 on top of it.
#include <string>
#include <string_view>

#include "document/batch_file_names.h"
#include "writers/output_format.h"

namespace glyph {

class MessageSink;

class CSaveImagesDlg {
 public:
  // The file-name prefix, not trimmed; may be empty. It is part of every file's name, so it
  // holds no '/'.
  std::string prefix;
  // After an accepted OK: an existing folder, trimmed, ending with '/'.
  std::string folder;
  // The "如果不存在则自动创建" box; taken back only on an accepted OK.
  bool createIfMissing = true;
  // The format of the commands that save one file per picture; the window's "保存为 PNG
  // 图像" box chooses PNG. Taken back only on an accepted OK, like the values above, and only
  // while offersFormat is set.
  OutputFormat format = kDefaultOutputFormat;
  // Set by the command that runs the dialog: whether it writes one file per picture, so that
  // the format applies. A command that writes icon files only (one per group) clears it; the
  // box is then disabled and shown unticked, and the format chosen for the last command that
  // took one stays for the next.
  bool offersFormat = true;
  // How the batch commands name their files. The window always numbers them; the
  // command-line tool may ask for names after the pictures' sources.
  BatchNames names = BatchNames::Numbers;

  // The OK button: refuses a prefix that holds a '/', trims folderText, gives it a final '/', and checks that the folder exists
  // or (when createChecked) creates its last level. On success stores folder, prefix and
  // createIfMissing and returns true; otherwise tells the user through sink and changes nothing.
  bool ValidateAndAccept(std::string_view folderText, std::string_view prefixText, bool createChecked,
                         MessageSink& sink);
  // The same with the format chosen, stored as format on success when offersFormat is set.
  bool ValidateAndAccept(std::string_view folderText, std::string_view prefixText, bool createChecked,
                         OutputFormat chosenFormat, MessageSink& sink);

  // The folder edit's text after OK: trimmed, with a final '/'.
  static std::string NormalizeFolderText(std::string_view folderText);
  // OK is enabled while the folder edit holds at least one character, white space included.
  static bool OkEnabledFor(std::string_view folderText) { return !folderText.empty(); }
  // What a folder chosen with "选择..." puts into the folder edit.
  static std::string BrowsedFolderText(std::string_view chosenPath);
  // A prefix may hold anything but '/': it names files, not folders.
  static bool PrefixAllowed(std::string_view prefixText) {
    return prefixText.find('/') == std::string_view::npos;
  }
  // The folder named by path exists (final '/' ignored).
  static bool FolderExists(std::string_view path);
};

}  // namespace glyph
