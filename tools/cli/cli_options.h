#pragma once
// The command line of glyphcrate-cli, parsed.
#include <optional>
#include <string>
#include <vector>

#include "document/batch_file_names.h"
#include "document/display_filter.h"
#include "selection.h"
#include "writers/output_format.h"

namespace glyph::cli {

enum class Command { List, SaveAll, SaveGrouped, SaveOneFile };

struct Options {
  Command command = Command::List;
  std::vector<std::string> files;
  std::optional<DisplayFilter> filter;  // nullopt: not given
  std::optional<std::string> folder;
  std::string prefix;
  bool create = false;
  std::optional<std::string> output;
  bool bitmapsToIcons = false;
  OutputFormat format = kDefaultOutputFormat;  // save-all --format
  bool pngIcons = false;                       // --png-icons: large icon images stored as PNG in icon files
  bool json = false;                           // list: JSON Lines instead of tab-separated lines
  BatchNames names = BatchNames::Numbers;      // save-all, save-grouped: how files are named
  bool quiet = false;                          // the save commands: errors only, no notes, no progress
  Selection selection;                         // which pictures every command works on
  std::vector<uint32_t> iconSetSides;          // save-one-file --sizes: an icon set of each picture
};

struct ParseResult {
  std::optional<Options> options;  // set when the command line is sound
  bool help = false;               // --help was asked for
  std::optional<Command> helpFor;  // after a command: that command's help alone
  bool version = false;            // --version was asked for
  std::string error;               // why the command line was refused
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

}  // namespace glyph::cli
