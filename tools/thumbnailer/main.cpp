// glyphcrate-thumbnailer: a thumbnail of a Windows module, icon file or bitmap file for the
// file manager, after the freedesktop.org thumbnailer convention.
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "formats/images/png_library.h"
#include "thumbnail.h"
#include "writers/output_file.h"

namespace {

// Turns a command line into one PNG thumbnail and an exit status. The arguments are read left to
// right into a size and a list of paths, and exactly two paths must remain. MakeThumbnail then
// builds the whole PNG in memory, and OUTPUT is opened only after that succeeds, so an unreadable
// INPUT leaves an existing OUTPUT untouched. Messages go to standard error, because standard
// output may carry the picture itself.
constexpr uint32_t kDefaultSize = 128;
constexpr uint32_t kMaxSize = 1024;

const char* const kUsage = R"(Usage: glyphcrate-thumbnailer [-s SIZE] INPUT OUTPUT
       glyphcrate-thumbnailer --help | --version

Writes a PNG thumbnail of INPUT into OUTPUT: for a Windows module (.exe, .dll, .icl, any PE
or NE file) its first icon group, the program's icon; for an icon file its images; for a
bitmap file the bitmap. OUTPUT is written in place (opened, emptied, written, never
replaced), only once the thumbnail is made; "-" is standard output. Of the images it takes the smallest that is at least SIZE pixels on its longer
side, the deepest of those, otherwise the largest. Larger pictures are scaled down to SIZE
on their longer side by area averaging; smaller ones are scaled up only by whole factors
(pixel for pixel), so small pictures stay crisp and may stay below SIZE.

Options:
  -s SIZE   the thumbnail's size in pixels, 1 to 1024 (default 128)
  --help    show this text
  --version show the version of the program and of the PNG library

Exit status: 0 when the thumbnail was written; 1 when INPUT cannot be read or holds no
icon (nothing is written), or OUTPUT cannot be made or written (the message says why); 2 for
a command line that is not understood.
)";

int usageError(const std::string& why) {
  std::cerr << "glyphcrate-thumbnailer: " << why << "\nTry 'glyphcrate-thumbnailer --help'.\n";
  return 2;
}

// Leaves size alone unless the whole text is accepted, so the caller's default survives a refusal.
bool parseSize(const std::string& text, uint32_t& size) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not a digit, so the end check refuses "128px".
  // Empty text, a sign, a leading space or a number too large for 32 bits comes back as an error.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > kMaxSize)
    return false;
  size = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  uint32_t size = kDefaultSize;
  std::vector<std::string> paths;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Answered as soon as it is reached: later arguments are not looked at, but a mistake before
    // it is reported first.
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage;
      return 0;
    }
    if (!optionsEnded && arg == "--version") {
      std::cout << "glyphcrate-thumbnailer " << GLYPHCRATE_VERSION << "\nlibpng " << glyph::LibpngVersion()
                << '\n';
      return 0;
    }
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "-s" || arg == "--size")) {
      if (i + 1 >= args.size()) return usageError("option " + arg + " needs a value");
      // The next argument is taken as the value whatever it looks like, so "-s --help" is a bad
      // size. When the option is repeated, the last value holds.
      if (!parseSize(args[++i], size)) return usageError("SIZE must be a whole number from 1 to 1024");
    } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      return usageError("unknown option: " + arg);
    } else {
      // A lone "-" lands here thanks to the length test above, as does anything after "--", even a
      // name such as "-s".
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) return usageError("INPUT and OUTPUT are needed");

  auto png = glyph::thumb::MakeThumbnail(paths[0], size);
  if (!png) {
    // A reference into png, which must outlive its use below.
    const std::string& why = png.error().message;
    // The readers of files name the path themselves; the decoders do not.
    const bool named = why.rfind(paths[0], 0) == 0;
    std::cerr << "glyphcrate-thumbnailer: " << (named ? "" : paths[0] + ": ") << why << '\n';
    return 1;
  }
  // Written into OUTPUT itself, only now that the picture is known: a thumbnail service may
  // hold OUTPUT open and read its thumbnail back from that descriptor, which a file renamed
  // over the name would never reach. "-" is standard output.
  glyph::OutputFile output(paths[1], glyph::RegularFileWrite::InPlace);
  if (!output.created()) {
    std::cerr << "glyphcrate-thumbnailer: cannot create " << paths[1] << ": " << output.Finish().reason
              << '\n';
    return 1;
  }
  output.Write(*png);
  // The result of the write is checked only here, so Finish must come before success is reported.
  if (const glyph::WriteResult written = output.Finish(); !written) {
    std::cerr << "glyphcrate-thumbnailer: cannot write " << paths[1] << ": " << written.reason << '\n';
    return 1;
  }
  return 0;
}
