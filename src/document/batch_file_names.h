#pragma once
// The file names of one batch save: numbered (folder, prefix, number, extension), as the
// window's commands always name them, or named after where each picture came from, so that
// the files of a batch over many modules can be traced back to their sources.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "model/image_item.h"

namespace glyph {

enum class BatchNames : uint8_t { Numbers, Source };

class CSaveImagesDlg;

class BatchFileNamer {
 public:
  explicit BatchFileNamer(const CSaveImagesDlg& dialog);

  // The file of one picture, the number-th of the batch (from 1); extension with its '.'.
  std::string ForItem(const ImageItem& item, int32_t number, std::string_view extension);
  // The file of one group's icons, first being the group's first icon.
  std::string ForGroup(const ImageItem& first, int32_t number);

 private:
  std::string Named(std::string name, std::string_view extension);

  const CSaveImagesDlg& dialog_;
  std::set<std::string> used_;  // source names already given in this batch
};

// The origin part of a source name, made safe: STEM-GROUP-INDEX for an icon of a module's
// group (STEM-GROUP for the whole group), STEM-NAME for a module's bitmap (also once turned
// into an icon), STEM-INDEX for an image of an icon file (STEM for the whole file) and STEM
// for a bitmap file; STEM is the source file's name without its last extension.
std::string SourceName(const ImageItem& item, bool wholeGroup);

// text with what file systems refuse or hide replaced by '_': '/', '\\', the characters
// that FAT and NTFS refuse (: * ? " < > |), control characters, bytes that are not UTF-8,
// and a leading '.'; at most maxBytes bytes, cut at a character boundary. Never empty.
std::string SafeFileNamePart(std::string_view text, size_t maxBytes);

}  // namespace glyph
