#include "cli_options.h"

#include <string_view>

namespace glyph::cli {
namespace {

std::optional<Command> CommandNamed(std::string_view name) {
  if (name == "list") return Command::List;
  if (name == "save-all") return Command::SaveAll;
  if (name == "save-grouped") return Command::SaveGrouped;
  if (name == "save-one-file") return Command::SaveOneFile;
  return std::nullopt;
}

std::optional<DisplayFilter> FilterNamed(std::string_view name) {
  if (name == "all") return DisplayFilter::AllImages;
  if (name == "standard") return DisplayFilter::StandardIconsOnly;
  if (name == "icons") return DisplayFilter::IconsOnly;
  if (name == "bitmaps") return DisplayFilter::BitmapsOnly;
  return std::nullopt;
}

std::optional<BatchNames> NamesNamed(std::string_view name) {
  if (name == "numbers") return BatchNames::Numbers;
  if (name == "source") return BatchNames::Source;
  return std::nullopt;
}

bool TakesFolder(Command command) {
  return command == Command::SaveAll || command == Command::SaveGrouped;
}

ParseResult Refuse(std::string why) {
  ParseResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "--help" || arg == "-h") {
      ParseResult result;
      result.help = true;
      return result;
    }
    if (arg == "--version") {
      ParseResult result;
      result.version = true;
      return result;
    }
  }
  if (args.empty()) return Refuse("no command given");
  const std::optional<Command> command = CommandNamed(args.front());
  if (!command) return Refuse("unknown command: " + args.front());

  Options options;
  options.command = *command;
  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg.front() != '-' || arg == "-") {
      options.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Options with a value take it from "--name=value" or from the next argument.
    std::string name = arg;
    std::optional<std::string> value;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const bool wantsValue =
        name == "--filter" || name == "--folder" || name == "--prefix" || name == "--output" ||
        name == "--format" || name == "--names";
    if (wantsValue && !value) {
      if (i + 1 >= args.size()) return Refuse("option " + name + " needs a value");
      value = args[++i];
    } else if (!wantsValue && value) {
      return Refuse("option " + name + " takes no value");
    }
    if (name == "--filter") {
      options.filter = FilterNamed(*value);
      if (!options.filter) return Refuse("unknown filter: " + *value);
    } else if (name == "--bitmaps-to-icons") {
      options.bitmapsToIcons = true;
    } else if (name == "--folder" && TakesFolder(*command)) {
      options.folder = *value;
    } else if (name == "--prefix" && TakesFolder(*command)) {
      // A prefix names files; a '/' would put them outside the folder.
      if (value->find('/') != std::string::npos) return Refuse("a prefix cannot contain '/': " + *value);
      options.prefix = *value;
    } else if (name == "--create" && TakesFolder(*command)) {
      options.create = true;
    } else if (name == "--names" && TakesFolder(*command)) {
      const std::optional<BatchNames> names = NamesNamed(*value);
      if (!names) return Refuse("unknown --names: " + *value + " (numbers or source)");
      options.names = *names;
    } else if (name == "--json" && *command == Command::List) {
      options.json = true;
    } else if (name == "--output" && *command == Command::SaveOneFile) {
      options.output = *value;
    } else if (name == "--format" && *command == Command::SaveAll) {
      const std::optional<OutputFormat> format = OutputFormatNamed(*value);
      if (!format) return Refuse("unknown format: " + *value);
      options.format = *format;
    } else if (name == "--png-icons" && *command != Command::List) {
      options.pngIcons = true;
    } else {
      return Refuse("option " + name + " is not known to " + args.front());
    }
  }
  if (TakesFolder(*command) && !options.folder) return Refuse(args.front() + " needs --folder");
  if (*command == Command::SaveOneFile && !options.output) {
    return Refuse("save-one-file needs --output");
  }
  if (options.files.empty()) return Refuse("no FILE given");
  ParseResult result;
  result.options = std::move(options);
  return result;
}

const char* HelpText() {
  return R"(Usage: glyphcrate-cli COMMAND [OPTIONS] FILE...
       glyphcrate-cli --help | --version

Reads the icons and bitmaps of Windows modules (.exe, .dll and any other PE file), icon files
(.ico, .ICO) and bitmap files (.bmp, .BMP, .dib, .DIB), and lists or saves them. The extension
is matched with its case; any other file is read as a module. FILE "-" is standard input,
its kind told by its first bytes. Files are read in the order given, one after the other;
nothing is cleared between them.

Commands:
  list [--filter F] [--json] FILE...
      One line per picture, fields separated by a tab:
        LIST INDEX KIND WIDTH HEIGHT PLANES BITCOUNT GROUPINDEX SOURCEPATH
      LIST is icons, standard or bitmaps; INDEX counts from 0 within its list; KIND is Icon
      or Bitmap. Without --filter all three lists are listed (icons, standard icons,
      bitmaps); with it, the lists that filter F shows, in the order it shows them.
      With --json, one JSON object per line instead (JSON Lines), with the same fields and
      where the picture was stored: resourceType (3 icon, 2 bitmap; null outside a
      module), resourceName, language, group (numbers or texts; null where there is
      none), indexInGroup (the image's entry in its group or icon file, or null) and png.
  save-all --folder DIR [--prefix P] [--create] [--names N] [--filter F] [--format ico|png]
           [--png-icons] FILE...
      Saves every picture that filter F shows, each to its own file, numbered from 1:
      DIR/P1.ico, DIR/P2.ico, ..., bitmaps as .bmp, continuing the numbers of the icons.
      With --format png every picture is a PNG file instead: DIR/P1.png, DIR/P2.png, ...
  save-grouped --folder DIR [--prefix P] [--create] [--names N] [--filter F] [--png-icons]
               FILE...
      Saves the icons that filter F shows, one icon file per run of icons of one group:
      DIR/P1.ico, DIR/P2.ico, ...
  save-one-file --output PATH [--filter F] [--png-icons] FILE...
      Saves all icons that filter F shows into the one icon file PATH (".ico" is added
      when PATH has no extension and is no device). PATH "-" is standard output.

Options:
  --filter F          all (icons and bitmaps; the default), standard (the 32x32 icon of each
                      group), icons, or bitmaps
  --folder DIR        the folder to save into; it must exist unless --create is given
  --create            create DIR when it is missing (only its last level)
  --prefix P          the file-name prefix of the numbered files (default: none); it
                      cannot contain a slash
  --names N           numbers (the default) or source: name each file after where its
                      picture came from, STEM-GROUP-INDEX.ico for an icon of a module's
                      group (STEM-GROUP.ico for save-grouped), STEM-NAME.bmp for a module's
                      bitmap, STEM-INDEX.ico for an icon file's image and STEM.bmp for a
                      bitmap file, where STEM is the source file's name without its
                      extension; characters that file systems refuse become '_', and a
                      name that the same run used already gets -2, -3, ...
  --json              list: write JSON Lines
  --output PATH       the icon file that save-one-file writes
  --format ico|png    save-all: icon and bitmap files (ico, the default), or PNG files
                      (png): straight RGBA at the picture's own size, alpha from the icon's
                      mask where it has no alpha of its own
  --png-icons         in the icon files written, store images of 256 pixels or more (either
                      side) as PNG, as Windows does since Vista; smaller images stay as they are
  --bitmaps-to-icons  after reading, turn every bitmap into an icon before the command runs
  --help              show this text
  --version           show the version of the program and of the libraries it uses

Existing files are replaced without asking. A file is written under a temporary name and
takes the place of the old one only once complete; a symbolic link in the way is replaced
itself, never the file it points to. A device, fifo or socket (or a link to one, such
as /dev/stdout) is written in place instead. A save command whose filter shows nothing to
save writes nothing and fails.

Exit status: 0 when every file was read and every file was written; 1 when a file could not
be read (a module that does not load, a picture file that cannot be opened or holds no
picture), a folder could not be used, or a write failed; 2 for a command line that is not
understood.
)";
}

}  // namespace glyph::cli
