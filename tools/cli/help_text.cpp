/*
 * Assembles the help from constant tables: one of commands with synopsis and description, one of
 * option texts tagged with the commands they belong to. HelpText joins everything between the
 * introduction and the closing notes, while CommandHelpText picks one command's entry and the
 * options whose tag contains it. Both send synopses through Synopsis for wrapping; the other texts
 * are already broken into lines. These tables only describe the command line, and ParseCommandLine
 * decides separately what is accepted, so a changed option needs both places edited.
 */
#include "help_text.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glyph::cli {
namespace {

using CommandSet = uint32_t;
// One bit per enumerator, by its position in Command: List is 1, SaveAll 2, SaveGrouped 4 and
// SaveOneFile 8.
constexpr CommandSet Bit(Command command) { return CommandSet{1} << static_cast<uint32_t>(command); }
// 1 + 2 + 4 + 8 = 15. A new command has to be added here by hand, or options tagged kAll or kSaves
// will be missing from its help.
constexpr CommandSet kAll = Bit(Command::List) | Bit(Command::SaveAll) | Bit(Command::SaveGrouped) |
                            Bit(Command::SaveOneFile);
// 15 without the List bit, which is 14.
constexpr CommandSet kSaves = kAll & ~Bit(Command::List);
// 2 + 4 = 6, the same two commands for which the parser's TakesFolder is true.
constexpr CommandSet kBatches = Bit(Command::SaveAll) | Bit(Command::SaveGrouped);

struct CommandHelp {
  Command command;
  // The synopsis, from the command's name on, on one line; Synopsis wraps it.
  std::string_view synopsis;
  // What it does, indented by six.
  std::string_view about;
};

// Table order is the order shown. The size must match the entries: a spare element would be
// zero-filled, and as 0 is Command::List, the help for list would gain a second, empty usage line.
// Each about text must end in a newline, because CommandHelpText cuts it line by line at the
// newlines.
constexpr std::array<CommandHelp, 4> kCommands{{
    {Command::List, "list [--filter F] [--json] FILE...",
     R"(      One line per picture, fields separated by a tab:
        LIST INDEX KIND WIDTH HEIGHT PLANES BITCOUNT GROUPINDEX SOURCEPATH
      LIST is icons, standard, bitmaps or cursors; INDEX counts from 0 within its list;
      KIND is Icon, Bitmap or Cursor. Without --filter all four lists are listed (icons,
      standard icons, bitmaps, cursors); with it, the lists that filter F shows, in the
      order it shows them.
      With --json, one JSON object per line instead (JSON Lines), with the same fields and
      where the picture was stored: resourceType (3 icon, 2 bitmap, 1 cursor; null outside
      a module), resourceName, language, group (numbers or texts; null where there is
      none), indexInGroup (the image's entry in its group or icon file, or null) and png;
      a cursor's also hotspotX and hotspotY, and a frame of an animated cursor (.ani, or a
      module's RT_ANICURSOR or RT_ANIICON) its frame and rate (in jiffies, 1/60 s).
)"},
    {Command::SaveAll,
     "save-all --folder DIR [--prefix P] [--create] [--names N] [--filter F] [--format ico|png] "
     "[--png-icons] [--quiet] FILE...",
     R"(      Saves every picture that filter F shows, each to its own file, numbered from 1:
      DIR/P1.ico, DIR/P2.ico, ..., bitmaps as .bmp, continuing the numbers of the icons,
      then cursors as .cur (cursor files with their hotspots), continuing those.
      With --format png every picture is a PNG file instead: DIR/P1.png, DIR/P2.png, ...
)"},
    {Command::SaveGrouped,
     "save-grouped --folder DIR [--prefix P] [--create] [--names N] [--filter F] [--png-icons] "
     "[--quiet] FILE...",
     R"(      Saves the icons that filter F shows, one icon file per run of icons of one group:
      DIR/P1.ico, DIR/P2.ico, ..., then its cursors, one cursor file (.cur) per group and
      one animated cursor file (.ani) per animated cursor, its frames and steps as read.
)"},
    {Command::SaveOneFile,
     "save-one-file --output PATH [--filter F] [--sizes LIST] [--png-icons] [--quiet] FILE...",
     R"(      Saves all icons that filter F shows into the one icon file PATH (".ico" is added
      when PATH has no extension and is no device). PATH "-" is standard output. Where F
      shows cursors and no icons (--filter cursors), they go into one cursor file instead
      (".cur" is added); an icon file holds no cursors.
      With --sizes, an icon set made from every picture F shows instead.
)"},
}};

// The tag is tested only for a single command's help; the whole help prints every text whatever
// its tag.
struct OptionHelp {
  CommandSet commands;  // 0: the program's own, shown in the whole help only
  std::string_view text;
};

// The texts are joined with nothing between them, so each ends in its own newline and starts with
// the two-space indent. Descriptions start at column 22, counted from 0, and their continuation
// lines are padded to match. A tag should agree with the command test in ParseCommandLine, as
// kBatches does with TakesFolder for --names.
constexpr std::array<OptionHelp, 21> kOptions{{
    {kAll, R"(  --filter F          all (icons, bitmaps and cursors; the default), standard (the 32x32
                      icon of each group), icons, bitmaps, or cursors
)"},
    {kBatches, R"(  --folder DIR        the folder to save into; it must exist unless --create is given
)"},
    {kBatches, R"(  --create            create DIR when it is missing (only its last level)
)"},
    {kBatches, R"(  --prefix P          the file-name prefix of the numbered files (default: none); it
                      cannot contain a slash
)"},
    {kBatches, R"(  --names N           numbers (the default) or source: name each file after where its
                      picture came from, STEM-GROUP-INDEX.ico for an icon of a module's
                      group (STEM-GROUP.ico for save-grouped), STEM-NAME.bmp for a module's
                      bitmap, STEM-INDEX.ico for an icon file's image and STEM.bmp for a
                      bitmap file, where STEM is the source file's name without its
                      extension; characters that file systems refuse become '_', and a
                      name that the same run used already gets -2, -3, ...
)"},
    {Bit(Command::List), R"(  --json              list: write JSON Lines
)"},
    {Bit(Command::SaveOneFile), R"(  --output PATH       the icon file that save-one-file writes
)"},
    {Bit(Command::SaveOneFile),
     R"(  --sizes LIST        save-one-file: from each picture, 32-bit icons of the sides listed
                      (16,24,32,48,64,256; up to 256), scaled down by area averaging, up
                      only by whole factors, else centred; 256 stored as PNG
)"},
    {Bit(Command::SaveAll),
     R"(  --format ico|png    save-all: icon and bitmap files (ico, the default), or PNG files
                      (png): straight RGBA at the picture's own size, alpha from the icon's
                      mask where it has no alpha of its own
)"},
    {kSaves, R"(  --png-icons         in the icon files written, store images of 256 pixels or more (either
                      side) as PNG, as Windows does since Vista; smaller images stay as they are
)"},
    {kAll, R"(  --type T            choose icon, bitmap or cursor pictures
)"},
    {kAll, R"(  --name NAME         choose by icon group or bitmap name (any case), or #N for a number
)"},
    {kAll, R"(  --language ID       choose by resource language, decimal or 0x hex (1033 or 0x409)
)"},
    {kAll, R"(  --index N           choose by the image's entry in its icon group or icon file, from 0
)"},
    {kAll, R"(  --size N|WxH        choose by width and height (N: N x N)
)"},
    {kAll, R"(  --depth BITS        choose by bits per pixel
)"},
    {kAll, R"(  --largest           choose, per group, the largest picture, the deepest among equals
)"},
    {kAll, R"(  --bitmaps-to-icons  after reading, turn every bitmap into an icon before the command runs
)"},
    {kSaves, R"(  --quiet             print errors only (files that cannot be read or written, pictures
                      left out), no notes and no progress
)"},
    {kAll, R"(  --help              show this text; after a command, that command's usage and options
)"},
    {0, R"(  --version           show the version of the program and of the libraries it uses
)"},
}};

constexpr std::string_view kIntroduction = R"(Usage: glyphcrate-cli COMMAND [OPTIONS] FILE...
       glyphcrate-cli COMMAND --help
       glyphcrate-cli --help | --version

Reads the icons, bitmaps and cursors of Windows modules (.exe, .dll and any other PE file),
compiled resource files (.res), icon files (.ico, .ICO), cursor files (.cur, .CUR), bitmap
files (.bmp, .BMP, .dib, .DIB) and PNG images (.png, .PNG: one 32-bit bitmap with alpha), and
lists or saves them. The extension is matched with its case; any other file is read as a
module, or as a PNG image or a cursor file when it begins like one. FILE "-" is
standard input, its kind told by its first bytes. Files are read in the order given, one after the other;
nothing is cleared between them.
)";

// The literal opens with a newline, which makes the blank line between the last option and this
// text.
constexpr std::string_view kClosing = R"(
Choosing pictures: each of --type, --name, --language, --index, --size and --depth may be
repeated, and a picture is chosen when it matches one value of every option given; --largest
then keeps, per group, the largest of those (every bitmap is a group of its own). The choice
is made after reading, before --filter and --bitmaps-to-icons. list keeps each picture's
INDEX as in the full list; the saves number only the pictures chosen. Pictures of icon and
bitmap files have no name or language.
Existing files are replaced without asking. A file is written under a temporary name and
takes the place of the old one only once complete; a symbolic link in the way is replaced
itself, never the file it points to. A device, fifo or socket (or a link to one, such
as /dev/stdout) is written in place instead. A save command whose filter shows nothing to
save writes nothing and fails. When standard error is a terminal and a run takes longer than
a second, one line there shows how many files were read and written; it is rewritten in
place and removed at the end (not with --quiet).

Exit status: 0 when every file was read and every file was written; 1 when a file could not
be read (a module that does not load, a picture file that cannot be opened or holds no
picture), a folder could not be used, a save would not fit in the room left (nothing is
written), or a write failed (a full disk ends a batch there); 2 for a command line that is
not understood.
)";

// lead and the synopsis, wrapped at the width of the rest of the help; the lines after the
// first stand under the first option. A bracketed part ("[--format ico|png]") is never split.
std::string Synopsis(std::string_view lead, std::string_view synopsis) {
  // Counts characters of a line without its newline; a line of exactly 92 still fits.
  constexpr size_t kWidth = 92;
  std::vector<std::string_view> parts;
  int depth = 0;
  size_t start = 0;
  // Runs one step past the end, where c is a made-up space, so that the last part is stored like
  // the others. "list [--filter F] [--json] FILE..." gives four parts: list, [--filter F],
  // [--json] and FILE....
  for (size_t i = 0; i <= synopsis.size(); ++i) {
    const char c = i < synopsis.size() ? synopsis[i] : ' ';
    // Brackets must balance in a synopsis. After an unclosed '[' depth never returns to 0, and
    // everything from the part holding it to the end would be lost.
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (c == ' ' && depth == 0) {
      // The test drops the empty parts that doubled spaces would make. Words outside brackets are
      // separate parts, so "--folder DIR" may be broken between its two words.
      if (i > start) parts.push_back(synopsis.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string text(lead);
  // front() below needs at least one part; an empty synopsis yields just the lead.
  if (parts.empty()) return text + '\n';
  text += parts.front();
  // Measured after the lead and the command name, plus one for the space that follows. For "  "
  // and "list" that is 7 columns, and after "Usage: glyphcrate-cli list" it is 27.
  const std::string indent(text.size() + 1, ' ');
  size_t lineStart = 0;
  for (size_t i = 1; i < parts.size(); ++i) {
    // The text since lineStart, one space and the next part must fit. In the whole help, the
    // save-all line is 72 long before "[--format ico|png]", and 72 + 1 + 18 = 91 stays;
    // "[--png-icons]" would make 105 and moves to the next line. A part too wide for any line is
    // still written whole.
    if (text.size() - lineStart + 1 + parts[i].size() > kWidth) {
      text += '\n';
      // Set after the newline but before the indent, so the indent counts towards the width. No
      // space is added in this branch, as the indent already includes it.
      lineStart = text.size();
      text += indent;
    } else {
      text += ' ';
    }
    text += parts[i];
  }
  return text + '\n';
}

}  // namespace

// Shows all commands and options in table order, including --version, whose tag of 0 keeps it out
// of the help for single commands.
std::string HelpText() {
  std::string text(kIntroduction);
  text += "\nCommands:\n";
  for (const CommandHelp& command : kCommands) {
    text += Synopsis("  ", command.synopsis);
    text += command.about;
  }
  text += "\nOptions:\n";
  for (const OptionHelp& option : kOptions) text += option.text;
  text += kClosing;
  return text;
}

// The tables hold one entry per command, so one usage block is written; the loop simply runs on
// after the match.
std::string CommandHelpText(Command wanted) {
  std::string text;
  for (const CommandHelp& command : kCommands) {
    if (command.command != wanted) continue;
    text += Synopsis("Usage: glyphcrate-cli ", command.synopsis);
    text += "\n";
    // The description, four columns to the left.
    std::string_view about = command.about;
    // Each round removes one line with its newline. Without a final newline, find would return
    // npos, the added 1 would wrap it to 0, and the loop would remove nothing and never end.
    while (!about.empty()) {
      const size_t end = about.find('\n') + 1;
      std::string_view line = about.substr(0, end);
      // Drops four characters without checking that they are spaces, so the six-column indent of
      // the table becomes two. Lines of four characters or fewer, newline included, are kept
      // whole; for a blank line, substr(4) would throw.
      text += line.size() > 4 ? line.substr(4) : line;
      about.remove_prefix(end);
    }
  }
  text += "\nOptions:\n";
  for (const OptionHelp& option : kOptions) {
    // For list the bit is 1: --json (1) and --filter (15) are shown, while --folder (6) and
    // --quiet (14) have no bit in common with it and are left out.
    if ((option.commands & Bit(wanted)) != 0) text += option.text;
  }
  text += "\nglyphcrate-cli --help tells which files are read, how files are replaced and the exit status.\n";
  return text;
}

}  // namespace glyph::cli
