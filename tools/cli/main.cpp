// glyphcrate-cli: the document's loading and save commands from a terminal.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli_options.h"
#include "commands.h"
#include "commands/command_ids.h"
#include "help_text.h"
#include "icon_sets.h"
#include "base/sanitized_build.h"
#include "win32/images/kept_pixels.h"
#include "version.h"

namespace {

// Destroying every picture one by one only to end the process costs time for nothing: the
// system takes the memory back at once. Sanitizer builds, and runs that set
// GLYPHCRATE_FREE_AT_EXIT (the tests do), still free everything, so leaks stay visible.
bool FreeAtExit() { return glyph::kSanitizedBuild || std::getenv("GLYPHCRATE_FREE_AT_EXIT") != nullptr; }

}  // namespace

int main(int argc, char** argv) {
  using namespace glyph;
  using namespace glyph::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseCommandLine(args);
  if (parsed.help) {
    std::cout << (parsed.helpFor ? CommandHelpText(*parsed.helpFor) : HelpText());
    return 0;
  }
  if (parsed.version) {
    std::cout << VersionText();
    return 0;
  }
  if (!parsed.options) {
    std::cerr << "glyphcrate-cli: " << parsed.error << "\n"
              << "Try 'glyphcrate-cli --help'.\n";
    return 2;
  }
  const Options& options = *parsed.options;

  TerminalUi ui(options.filter.value_or(DisplayFilter::AllImages));
  if (options.folder) ui.SetBatchFolder(*options.folder, options.prefix, options.create);
  if (options.output) ui.SetOutputPath(*options.output);
  ui.SetBatchFormat(options.format);
  ui.SetBatchNames(options.names);
  ui.SetQuiet(options.quiet);
  // Never into a pipe or a file: a log should hold messages, not a line drawn over and over.
  if (isatty(STDERR_FILENO) == 1) ui.ShowProgress(options.files.size());

  const bool listing = options.command == Command::List;
  // A list reads only the pictures' sizes and depths; turning bitmaps into icons needs
  // their pixels.
  if (listing && !options.bitmapsToIcons) SetDecodedPicturesKeepPixels(false);
  CGlyphcrateDoc doc(ui);
  doc.iconFileOptions.pngLargeImages = options.pngIcons;
  LoadFiles(doc, ui, options);
  // The saves and the conversion see the chosen pictures alone. List numbers its lines as in
  // the full lists, so it notes what was chosen before any conversion and takes aside only
  // the bitmaps that are not to be converted.
  const ListChoice choice = listing ? ChooseForList(doc, options) : ListChoice{};
  std::optional<SetAside> aside;
  if (!listing || options.bitmapsToIcons) aside.emplace(doc, options.selection, listing);
  if (options.bitmapsToIcons) doc.OnConvertAllBitmaps();
  // --sizes: the command saves the icon sets made from what the filter shows, the 256-pixel
  // images as PNG.
  std::optional<IconSetsInPlace> iconSets;
  if (!options.iconSetSides.empty()) {
    int32_t noSet = 0;
    iconSets.emplace(doc, options.filter.value_or(DisplayFilter::AllImages), options.iconSetSides, noSet);
    ui.SetFilter(DisplayFilter::IconsOnly);
    doc.iconFileOptions.pngLargeImages = true;
    if (noSet > 0) ui.Fail(std::to_string(noSet) + " pictures could not be made into icon sets");
  }
  switch (options.command) {
    case Command::List:
      ui.EndProgress();  // the list may go to the same terminal
      {
        // Made in memory and written at once: a stream that writes through to the terminal
        // or pipe line by line costs more than making the lines.
        std::ostringstream lines;
        ListItems(doc, options, choice, lines);
        std::cout << lines.view();
      }
      break;
    case Command::SaveAll:
      RunSaveCommand(doc, ui, cmd::ID_FILE_SAVE_ALL);
      break;
    case Command::SaveGrouped:
      RunSaveCommand(doc, ui, cmd::ID_FILE_SAVE_ICONS_GROUPED);
      break;
    case Command::SaveOneFile:
      RunSaveCommand(doc, ui, cmd::ID_FILE_SAVE_ICONS_ONE_FILE);
      break;
  }
  ui.EndProgress();
  std::cout.flush();
  const int status = ui.failed() ? 1 : 0;
  if (!FreeAtExit()) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
