/*
 * Drives the command line tool with argument lists and compares its exit status, its two output
 * streams and the files it leaves behind with exact expectations. The fixture builds a small
 * module in a fresh temporary folder before each test, and the tests hand that module to the tool,
 * alone or beside icon files, bitmap files and damaged input. Listings are cut at their tabs and
 * compared field by field, while saved files are counted or opened by an independent decoder.
 * Status 0 stands for success, 1 for a file or a save that failed, and 2 for a command line that
 * was refused. Expected counts follow from the fixture's pictures, so a change to the fixture
 * changes numbers throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "cli/cli_runner.h"
#include "document/doc_fixtures.h"
#include "support/module_builder.h"
#include "support/reference_decoder.h"
#include "support/broken_modules.h"
#include "support/resource_bombs.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

// The tests that use these four paths do not check for them first, so the files must be installed
// on the machine that runs the tests.
const std::string kNsisStub = "/usr/share/nsis/Stubs/zlib-x86-ansi";
const std::string kNsisStub64 = "/usr/share/nsis/Stubs/lzma-amd64-unicode";
// Holds icons and no bitmap; the test for a filter that shows nothing depends on that.
const std::string kNsisIcon = "/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico";
// Counts as exactly one bitmap in the numbers expected below.
const std::string kNsisBitmap = "/usr/share/nsis/Contrib/Graphics/Header/nsis.bmp";

// Cuts a listing line at its tabs. A full line gives nine fields: list, index in that list, kind,
// width, height, planes, bit count, group index and source path, so field 8 is the path. An empty
// field in the middle is kept, but std::getline yields none after a final tab.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// A directory iterator promises no order, hence the sort. It compares text and not numbers, so
// "10.ico" would come before "2.ico"; expected lists must be written in that order. Subfolders are
// not entered, and a folder that does not exist makes the iterator throw.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// GoogleTest makes a new fixture object for each test, so no test sees another's files. The module
// yields four icons, two standard icons (the 32-pixel image of each group) and one bitmap: seven
// lines in a full listing, five files from save-all.
class Cli : public ::testing::Test {
 protected:
  // Two icon groups (16, 32, 48 pixels; 32 pixels) and a 20 x 10 bitmap.
  void SetUp() override {
    ModuleBuilder module(ModuleArch::x64);
    // The order of these calls matters to the tests: the group of three gets group index 0 and the
    // single icon group index 1, which fixes the numbers of the listing and of the saved files.
    module.iconFile(ResourceName::Number(1), IcoFileBytes({16, 32, 48}))
        .iconFile(ResourceName::Number(2), IcoFileBytes({32}))
        .bitmapFile(ResourceName::Number(7), BmpFileBytes(20, 10));
    modulePath = module.build(dir, "art.dll");
  }
  TempDir dir;
  std::string modulePath;
};

// The second argument list has no command and a filter name that does not exist, yet it must
// succeed: a request for help wins over errors elsewhere on the line.
TEST_F(Cli, HelpExplainsEveryCommand) {
  for (const auto& args : {std::vector<std::string>{"--help"}, {"--filter", "x", "--help"}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0);
    for (const char* word :
         {"list", "save-all", "save-grouped", "save-one-file", "--filter", "--folder", "--prefix", "--create",
          "--output", "--bitmaps-to-icons", "--quiet", "Exit status"}) {
      EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
  }
}

// COMMAND --help: that command's usage and the options it takes, each of which the command
// accepts, and none of the options it refuses.
TEST_F(Cli, CommandHelpShowsThatCommandsUsageAndOptionsOnly) {
  // Kept only to measure each command's help against it.
  const std::string whole = RunCli({"--help"}).out;
  struct Case {
    const char* command;
    std::vector<std::string> options;
  };
  // Not const, because the loop below appends the options that the commands share. An option added
  // to a command must be added here too, since the number of listed options is compared as well.
  Case cases[] = {
      {"list", {"--filter", "--json", "--bitmaps-to-icons", "--help"}},
      {"save-all",
       {"--filter", "--folder", "--create", "--prefix", "--names", "--format", "--png-icons",
        "--bitmaps-to-icons", "--quiet", "--help"}},
      {"save-grouped",
       {"--filter", "--folder", "--create", "--prefix", "--names", "--png-icons", "--bitmaps-to-icons",
        "--quiet", "--help"}},
      {"save-one-file",
       {"--filter", "--output", "--sizes", "--png-icons", "--bitmaps-to-icons", "--quiet", "--help"}},
  };
  // The choosing options serve every command.
  for (Case& c : cases) {
    for (const char* option :
         {"--type", "--name", "--language", "--index", "--size", "--depth", "--largest"}) {
      c.options.push_back(option);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The second form puts --folder before --help even for list and save-one-file, which do not
    // take it. Help must still be printed with status 0.
    for (const auto& args : {std::vector<std::string>{c.command, "--help"},
                             std::vector<std::string>{c.command, "--folder", "/x", "--help", modulePath}}) {
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.out.rfind(std::string("Usage: glyphcrate-cli ") + c.command + " ", 0), 0u) << run.out;
      std::vector<std::string> listed;
      for (const std::string& line : run.lines()) {
        // Takes the option's name from an indented help line. In "  --folder DIR" the first space
        // after position 2 is at 10, so 10 - 2 = 8 characters give "--folder". With no such space
        // the length is huge and substr stops at the end of the line.
        if (line.rfind("  --", 0) == 0) listed.push_back(line.substr(2, line.find(' ', 2) - 2));
      }
      // Equal sizes, together with the search for each expected name, make the two sets the same:
      // an extra option in the help breaks the size, a missing one breaks the search.
      EXPECT_EQ(listed.size(), c.options.size()) << run.out;
      for (const std::string& option : c.options) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), option), listed.end()) << option;
      }
      // A command's help must be shorter than half of the whole help, so printing everything under
      // another usage line would not pass.
      EXPECT_LT(run.lines().size() * 2, static_cast<size_t>(std::count(whole.begin(), whole.end(), '\n')));
      EXPECT_EQ(run.out.find("Commands:"), std::string::npos);
    }
  }
  // Every option that the whole help names is refused by the commands whose help leaves it out.
  for (const Case& c : cases) {
    for (const char* option :
         {"--json", "--folder", "--output", "--format", "--quiet", "--names", "--sizes"}) {
      if (std::find(c.options.begin(), c.options.end(), option) != c.options.end()) continue;
      EXPECT_EQ(RunCli({c.command, option, "v", modulePath}).status, 2) << c.command << " " << option;
    }
  }
}

// --quiet: errors and warnings only. Notes (a module without pictures, a count of
// conversions) are left out; a file that cannot be read is still named, and fails the run.
TEST_F(Cli, QuietSaveCommandsPrintErrorsOnly) {
  // A module built without resources loads well but has nothing to show, which gives rise to the
  // first of the two notes; converting the fixture's bitmap gives rise to the second.
  ModuleBuilder empty(ModuleArch::x86);
  const std::string emptyModule = empty.build(dir, "empty.dll");
  const std::vector<std::string> noted = {"--bitmaps-to-icons", modulePath, emptyModule};
  std::vector<std::string> args = {"save-all", "--folder", dir.file("loud"), "--create"};
  args.insert(args.end(), noted.begin(), noted.end());
  // The loud run shows that these sources do produce both notes. Without it, the empty output of
  // the quiet runs would prove nothing.
  const CliRun loud = RunCli(args);
  EXPECT_EQ(loud.status, 0);
  EXPECT_NE(loud.err.find("no icons or bitmaps"), std::string::npos) << loud.err;
  EXPECT_NE(loud.err.find("bitmaps turned into icons"), std::string::npos) << loud.err;

  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"save-all", "--quiet", "--folder", dir.file("q1"), "--create"},
           {"save-grouped", "--quiet", "--folder", dir.file("q2"), "--create"},
           {"save-one-file", "--quiet", "--output", dir.file("q3.ico")}}) {
    SCOPED_TRACE(command.front());
    std::vector<std::string> quiet = command;
    quiet.insert(quiet.end(), noted.begin(), noted.end());
    const CliRun run = RunCli(quiet);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The second run repeats the command with one unreadable source added. The folder or file from
    // the first run is already there, and that must not add a message.
    quiet.push_back(dir.file("missing.ico"));
    const CliRun failing = RunCli(quiet);
    EXPECT_EQ(failing.status, 1);
    // Compares the whole text, not a part of it, so a note that slipped out beside the error would
    // fail the test.
    EXPECT_EQ(failing.err, "glyphcrate-cli: " + dir.file("missing.ico") + ": No such file or directory\n")
        << failing.err;
  }
  // Quiet must silence the messages only; the files are still written.
  EXPECT_FALSE(fs::is_empty(dir.file("q1")));
  EXPECT_EQ(RunCli({"list", "--quiet", modulePath}).status, 2);
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
  // In order: no command, an unknown command, no source, an unknown filter, a filter without its
  // value, an option of other commands, an unknown option, two saves without --folder, one without
  // --output, --create where a single file is written, and a value given to an option that takes
  // none.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"explode", modulePath},
      {"list"},
      {"list", "--filter", "sprites", modulePath},
      {"list", "--filter"},
      {"list", "--folder", "/tmp", modulePath},
      {"list", "--bogus", modulePath},
      {"save-all", modulePath},
      {"save-grouped", "--prefix", "p", modulePath},
      {"save-one-file", modulePath},
      {"save-one-file", "--output", "x.ico", "--create", modulePath},
      {"save-all", "--create=yes", "--folder", "/tmp", modulePath},
  };
  for (const auto& args : cases) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]);
    // The complaint belongs on standard error, so that a script reading standard output gets
    // nothing it could take for a listing.
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.err.empty());
  }
}

// Indexes start again at 0 in each list, while the group index stays that of the icon's group: the
// second standard icon is index 1 of its list and comes from group 1.
TEST_F(Cli, ListGivesOneLinePerItemInTheOrderOfTheFilter) {
  const std::string m = modulePath;
  const CliRun run = RunCli({"list", m});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {
      "icons\t0\tIcon\t16\t16\t1\t24\t0\t" + m,    "icons\t1\tIcon\t32\t32\t1\t24\t0\t" + m,
      "icons\t2\tIcon\t48\t48\t1\t24\t0\t" + m,    "icons\t3\tIcon\t32\t32\t1\t24\t1\t" + m,
      "standard\t0\tIcon\t32\t32\t1\t24\t0\t" + m, "standard\t1\tIcon\t32\t32\t1\t24\t1\t" + m,
  };
  const std::vector<std::string> lines = run.lines();
  // Four icons, two standard icons and one bitmap. The size is asserted first because the lines
  // are then reached by position.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expected);
  const auto bitmap = Fields(lines[6]);
  ASSERT_EQ(bitmap.size(), 9u);
  // The five fields are joined without separators: "bitmaps", "0", "Bitmap", "20" and "10".
  EXPECT_EQ(bitmap[0] + bitmap[1] + bitmap[2] + bitmap[3] + bitmap[4], "bitmaps0Bitmap2010");
  EXPECT_EQ(bitmap[8], m);

  // "all" is not the same as giving no filter: it leaves the standard icons out, so it shows 4 + 1
  // = 5 lines where the plain listing shows 7.
  const std::pair<const char*, std::vector<std::string>> filters[] = {
      {"all", {"icons", "icons", "icons", "icons", "bitmaps"}},
      {"standard", {"standard", "standard"}},
      {"icons", {"icons", "icons", "icons", "icons"}},
      {"bitmaps", {"bitmaps"}},
  };
  for (const auto& [filter, lists] : filters) {
    const CliRun filtered = RunCli({"list", "--filter", filter, m});
    std::vector<std::string> got;
    for (const std::string& line : filtered.lines()) got.push_back(Fields(line)[0]);
    EXPECT_EQ(got, lists) << filter;
  }
}

TEST_F(Cli, ListReadsRealModulesIconsAndBitmaps) {
  const CliRun run = RunCli({"list", kNsisStub, kNsisStub64, kNsisIcon, kNsisBitmap});
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, int> perSource;
  for (const std::string& line : run.lines()) {
    const auto fields = Fields(line);
    ASSERT_EQ(fields.size(), 9u) << line;
    ++perSource[fields[8]];
  }
  // Looking up a path that gave no line inserts a count of 0, so a source that was passed over
  // fails the comparison by name.
  for (const std::string& path : {kNsisStub, kNsisStub64, kNsisIcon, kNsisBitmap}) {
    EXPECT_GT(perSource[path], 0) << path;
  }
  // The sample module is optional; where it is absent, only this part is passed over and the rest
  // of the test still counts.
  const fs::path sample = binaryDir() / "data" / "SHELL32.dll";
  if (fs::exists(sample)) {
    const CliRun shell = RunCli({"list", "--filter", "icons", sample.string()});
    EXPECT_EQ(shell.status, 0) << shell.err;
    EXPECT_FALSE(shell.lines().empty());
  }
}

// Three sources fail in different ways: wrong content, no file, and a damaged bitmap. The bitmap
// is reported although the filter shows icons only, because the filter chooses what is listed and
// not which files are read.
TEST_F(Cli, AFileThatCannotBeReadIsNamedAndTheOthersAreStillRead) {
  const std::string notModule = dir.write("notes.txt", {'h', 'i'});
  const std::string missingIcon = dir.file("missing.ico");
  const std::string brokenBitmap = (sharedCorpus() / "bmpsuite/b/badbitcount.bmp").string();
  const std::string emptyModule = ModuleBuilder().build(dir, "empty.dll");
  const CliRun run = RunCli({"list", "--filter", "icons", notModule, missingIcon, kNsisIcon, brokenBitmap,
                             emptyModule});
  EXPECT_EQ(run.status, 1);
  for (const std::string& path : {notModule, missingIcon, brokenBitmap}) {
    EXPECT_NE(run.err.find(path), std::string::npos) << path;
  }
  // Without this check the loop below would pass on an empty listing.
  ASSERT_FALSE(run.lines().empty());
  for (const std::string& line : run.lines()) EXPECT_EQ(Fields(line)[8], kNsisIcon);
  // A module without pictures is not an error.
  EXPECT_EQ(RunCli({"list", emptyModule}).status, 0);
}

TEST_F(Cli, TheReaderReasonFollowsThePath) {
  fs::create_directory(dir.file("folder.dll"));
  // A good module cut down to its first 0x90 (144) bytes.
  std::vector<unsigned char> cut = readFile(modulePath);
  cut.resize(0x90);
  std::vector<unsigned char> badDepth = BmpFileBytes(4, 4);
  // The file header takes 14 bytes and the bit count lies 14 bytes into the info header, so 14 +
  // 14 = 28 is its low byte. A bitmap cannot have 3 bits per pixel.
  badDepth[28] = 3;  // the info header's bit count
  // The short byte lists are icon headers of three little-endian 16-bit numbers: reserved, type,
  // count. Type 3 is neither icon (1) nor cursor (2). The .cur file promises one image but ends
  // after 6 bytes, where its 16-byte directory entry should start. The last two reasons are
  // matched by a word only.
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.write("notes.txt", {'h', 'i'}), ": not a PE or NE module"},
      {dir.file("missing.dll"), ": No such file or directory"},
      {dir.file("folder.dll"), ": is a folder"},
      {dir.file("missing.ico"), ": No such file or directory"},
      {dir.write("type3.ico", {0, 0, 3, 0, 1, 0}), ": not an icon file (reserved field 0, type 3)"},
      {dir.write("cut.cur", {0, 0, 2, 0, 1, 0}),
       ": image 1: its directory entry lies past the end of the file"},
      {dir.write("text.bmp", std::vector<unsigned char>(60, 'x')), ": not a bitmap file"},
      {dir.write("cut.dll", cut), "header"},
      {dir.write("depth.bmp", badDepth), "bit count"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunCli({"list", c.path});
    EXPECT_EQ(run.status, 1) << c.path;
    const size_t at = run.err.find(c.path);
    ASSERT_NE(at, std::string::npos) << run.err;
    // The search starts behind the path, so words in the file's own name cannot count as the
    // reason.
    EXPECT_NE(run.err.find(c.reason, at + c.path.size()), std::string::npos) << run.err;
  }
}

// One run of numbers spans both sources: the four icons take 1 to 4, then the bitmaps 5 and 6 with
// their own extension. The standard icons are copies of icons already saved and get no files.
TEST_F(Cli, SaveAllWritesNumberedFilesThatDecode) {
  const fs::path out = dir.path() / "out";
  // The blanks around the folder must be trimmed; otherwise the files would not be found under the
  // plain path below.
  const CliRun run = RunCli({"save-all", "--folder", "  " + out.string() + " ", "--create", "--prefix", "p",
                             modulePath, kNsisBitmap});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesIn(out),
            (std::vector<std::string>{"p1.ico", "p2.ico", "p3.ico", "p4.ico", "p5.bmp", "p6.bmp"}));
  // One file from each stretch of the numbering: the first icon, the third with its 48 pixels, and
  // the fixture's 20-pixel-wide bitmap, which comes before the one from the second source.
  const std::pair<std::string, int> sizes[] = {{"p1.ico", 16}, {"p3.ico", 48}, {"p5.bmp", 20}};
  for (const auto& [name, width] : sizes) {
    const auto decoded = referenceDecode((out / name).string());
    ASSERT_TRUE(decoded.has_value()) << name;
    EXPECT_EQ(decoded->width, width) << name;
  }
  // Image 2 belongs to a group of three, but save-all writes each image into a file of its own.
  EXPECT_EQ(IconFileImageCount((out / "p2.ico").string()), 1);

  // Without --create a missing folder is refused with the dialog's message.
  const fs::path missing = dir.path() / "missing";
  const CliRun refused = RunCli({"save-all", "--folder", missing.string(), modulePath});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(missing.string() + "/: folder does not exist"), std::string::npos);
  EXPECT_FALSE(fs::exists(missing));
  // --create makes one level only.
  const CliRun deep = RunCli({"save-all", "--folder", (missing / "deeper").string(), "--create", modulePath});
  EXPECT_EQ(deep.status, 1);
  EXPECT_NE(deep.err.find(": cannot create folder"), std::string::npos);
}

// A prefix names files: one that holds a '/' is refused before anything is made or written.
TEST_F(Cli, APrefixWithASlashIsAUsageError) {
  const fs::path out = dir.path() / "out";
  for (const char* command : {"save-all", "save-grouped"}) {
    for (const char* prefix : {"../escaped-", "sub/p", "/"}) {
      const CliRun run = RunCli({command, "--folder", out.string(), "--create", "--prefix", prefix,
                                 modulePath});
      EXPECT_EQ(run.status, 2) << prefix;
      EXPECT_NE(run.err.find(std::string("a prefix cannot contain '/': ") + prefix), std::string::npos)
          << run.err;
    }
  }
  // Despite --create the folder must not exist, which shows that the prefix is checked before the
  // folder is made.
  EXPECT_FALSE(fs::exists(out));
  // Where the first prefix would have led: "../escaped-" joined to the folder and the number 1
  // climbs out of it.
  EXPECT_FALSE(fs::exists(dir.path() / "escaped-1.ico"));
}

// Each file that cannot be written is named with the reason; the others are written, and
// a symbolic link in the folder is replaced, never followed.
TEST_F(Cli, CannotWriteGivesTheReasonAndLinksAreReplacedNotFollowed) {
  const fs::path out = dir.path() / "out";
  // Makes a folder with the name of the second output file, so that this one write must fail while
  // its neighbours succeed.
  fs::create_directories(out / "2.ico");
  const std::string victim = dir.write("victim.txt", {'v'});
  // A relative link is resolved from the folder that holds it, so "../victim.txt" means the file
  // beside the output folder. The link below points to a file that does not exist.
  fs::create_symlink("../victim.txt", out / "1.ico");
  fs::create_symlink("../dangling.txt", out / "3.ico");
  const CliRun run = RunCli({"save-all", "--folder", out.string(), modulePath});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write " + (out / "2.ico").string() + ": Is a directory"), std::string::npos)
      << run.err;
  // Five files are due, 1.ico to 4.ico and 5.bmp, and only 2.ico is blocked: 5 - 1 = 4.
  EXPECT_NE(run.err.find("saved 4 of 5 files; the first that failed: "), std::string::npos) << run.err;
  EXPECT_EQ(readFile(victim), std::vector<unsigned char>{'v'});
  // Writing through a dangling link would create its target, so the target's absence shows that
  // the link was not followed.
  EXPECT_FALSE(fs::exists(dir.path() / "dangling.txt"));
  // symlink_status looks at the entry itself. Plain status would follow a link to the regular file
  // and pass even if the link were still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "1.ico")));
  EXPECT_EQ(IconFileImageCount((out / "3.ico").string()), 1);

  // Longer than the 255 bytes that common Linux file systems allow for one name.
  const std::string longName(300, 'n');
  const CliRun tooLong = RunCli({"save-one-file", "--output", (out / longName).string(), modulePath});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find(": File name too long"), std::string::npos) << tooLong.err;
}

// The source is read without trouble, yet the run fails with status 1: a save that would write
// nothing is an error, unlike a listing of a module without pictures.
TEST_F(Cli, SaveAllUnderAFilterThatShowsNothingFails) {
  const fs::path out = dir.path() / "out";
  const CliRun run = RunCli({"save-all", "--folder", out.string(), "--create", "--filter", "bitmaps",
                             kNsisIcon});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothing to save"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));  // nothing asked of the folder either
}

// Numbers run on across sources: the module's two groups become 1.ico and 2.ico, and the icon file
// counts as one group and becomes 3.ico. The bitmap belongs to no group and is not written.
TEST_F(Cli, SaveGroupedWritesOneFilePerGroup) {
  GLYPHCRATE_NEEDS_CORPUS();
  const fs::path out = dir.path() / "g";
  fs::create_directory(out);
  const CliRun run = RunCli({"save-grouped", "--folder", out.string(), modulePath,
                             (sharedCorpus() / "ico/python.ico").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"1.ico", "2.ico", "3.ico"}));
  EXPECT_EQ(IconFileImageCount((out / "1.ico").string()), 3);
  EXPECT_EQ(IconFileImageCount((out / "2.ico").string()), 1);
  EXPECT_EQ(IconFileImageCount((out / "3.ico").string()), 3);
  // The last argument picks an image counting from 0, so 2 is the third and last image of the
  // file.
  const auto decoded = referenceDecode((out / "3.ico").string(), ReferenceTool::ImageMagick, 2);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 48);

  const fs::path standard = dir.path() / "s";
  // Each group has one standard icon, so this filter still gives two files.
  EXPECT_EQ(RunCli({"save-grouped", "--folder", standard.string(), "--create", "--filter", "standard",
                    modulePath})
                .status,
            0);
  EXPECT_EQ(FilesIn(standard), (std::vector<std::string>{"1.ico", "2.ico"}));
}

// Only icons go into the file: the bitmap given as second source is passed over without an error,
// which leaves 3 + 1 = 4 images.
TEST_F(Cli, SaveOneFileWritesEveryShownIcon) {
  const std::string target = dir.file("all");  // ".ico" is added
  const CliRun run = RunCli({"save-one-file", "--output", target, modulePath, kNsisBitmap});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(IconFileImageCount(target + ".ico"), 4);
  // Image 3, counted from 0, is the single 32-pixel icon of the second group, so this also checks
  // that the images keep the order of the list.
  const auto decoded = referenceDecode(target + ".ico", ReferenceTool::ImageMagick, 3);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, 32);

  // This name already ends in ".ico", and nothing is added to it.
  const std::string standard = dir.file("standard.ico");
  EXPECT_EQ(RunCli({"save-one-file", "--output", standard, "--filter", "standard", modulePath}).status, 0);
  EXPECT_EQ(IconFileImageCount(standard), 2);

  // A write that fails is reported.
  const CliRun failed = RunCli({"save-one-file", "--output", dir.file("no/such.ico"), modulePath});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find(dir.file("no/such.ico")), std::string::npos);
}

// The conversion moves both bitmaps into the icon list, leaving no bitmap line: 4 icons + 2
// converted = 6.
TEST_F(Cli, BitmapsToIconsRunsBeforeTheCommand) {
  const CliRun run = RunCli({"list", "--bitmaps-to-icons", modulePath, kNsisBitmap});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("bitmaps turned into icons: 2"), std::string::npos);
  std::vector<std::string> icons;
  for (const std::string& line : run.lines()) {
    const auto fields = Fields(line);
    EXPECT_NE(fields[0], "bitmaps");
    if (fields[0] == "icons") icons.push_back(fields[3] + "x" + fields[4] + " " + fields[7]);
  }
  ASSERT_EQ(icons.size(), 6u);
  // The last bitmap first, numbered from the icon count on.
  EXPECT_EQ(icons[5], "20x10 5");
  EXPECT_EQ(Fields(run.lines()[4])[8], kNsisBitmap);

  const std::string target = dir.file("converted.ico");
  EXPECT_EQ(RunCli({"save-one-file", "--output", target, "--bitmaps-to-icons", modulePath}).status, 0);
  // The fixture's four icons and its one converted bitmap.
  EXPECT_EQ(IconFileImageCount(target), 5);
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

TEST_F(Cli, SaveAllFormatPngWritesNumberedPngFiles) {
  const fs::path out = dir.path() / "png";
  const CliRun run = RunCli({"save-all", "--folder", out.string(), "--create", "--prefix", "p", "--format",
                             "png", modulePath, kNsisBitmap});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesIn(out),
            (std::vector<std::string>{"p1.png", "p2.png", "p3.png", "p4.png", "p5.png", "p6.png"}));
  const std::pair<std::string, int> sizes[] = {{"p1.png", 16}, {"p3.png", 48}, {"p5.png", 20}};
  for (const auto& [name, width] : sizes) {
    const auto decoded = referenceDecode((out / name).string(), ReferenceTool::Pillow);
    ASSERT_TRUE(decoded.has_value()) << name;
    EXPECT_EQ(decoded->width, width) << name;
  }
  // --format ico is the default.
  const fs::path ico = dir.path() / "ico";
  EXPECT_EQ(RunCli({"save-all", "--folder", ico.string(), "--create", "--format=ico", modulePath}).status, 0);
  EXPECT_EQ(FilesIn(ico), (std::vector<std::string>{"1.ico", "2.ico", "3.ico", "4.ico", "5.bmp"}));
}

TEST_F(Cli, PngIconsStoreLargeImagesAsPng) {
  GLYPHCRATE_NEEDS_CORPUS();
  const std::string pillow = (sharedCorpus() / "ico/pillow.ico").string();
  const std::string plain = dir.file("plain.ico");
  const std::string packed = dir.file("packed.ico");
  EXPECT_EQ(RunCli({"save-one-file", "--output", plain, pillow}).status, 0);
  EXPECT_EQ(RunCli({"save-one-file", "--png-icons", "--output", packed, pillow}).status, 0);
  // Both files hold the same pictures, so the smaller size shows that the option changed how they
  // are stored.
  EXPECT_LT(fs::file_size(packed), fs::file_size(plain));
  const fs::path grouped = dir.path() / "grouped";
  EXPECT_EQ(RunCli({"save-grouped", "--png-icons", "--folder", grouped.string(), "--create", pillow}).status,
            0);
  // The source forms a single group, so the grouped save and the one-file save must produce the
  // same bytes.
  EXPECT_EQ(readFile((grouped / "1.ico").string()), readFile(packed));
  const fs::path all = dir.path() / "all";
  EXPECT_EQ(RunCli({"save-all", "--png-icons", "--folder", all.string(), "--create", pillow}).status, 0);
  // One file for each of the five images in the source.
  EXPECT_EQ(FilesIn(all).size(), 5u);
}

// In order: an unknown format; --format taking the module's path as its value; --format given to a
// command that does not take it; --png-icons given to list; and a value given to --png-icons,
// which takes none.
TEST_F(Cli, FormatAndPngIconsBelongToTheirCommands) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"save-all", "--folder", "/tmp", "--format", "gif", modulePath},
           {"save-all", "--folder", "/tmp", "--format", modulePath},
           {"save-grouped", "--folder", "/tmp", "--format", "png", modulePath},
           {"list", "--png-icons", modulePath},
           {"save-all", "--folder", "/tmp", "--png-icons=yes", modulePath}}) {
    EXPECT_EQ(RunCli(args).status, 2) << testing::PrintToString(args);
  }
  const std::string help = RunCli({"--help"}).out;
  EXPECT_NE(help.find("--format ico|png"), std::string::npos);
  EXPECT_NE(help.find("--png-icons"), std::string::npos);
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

TEST_F(Cli, ALoadThatLeavesPicturesOutSaysSoOnStandardError) {
  // An icon file starts with a 6-byte header and one 16-byte entry for each image, so with one
  // image its data begins at 6 + 16 = 22. A module stores only that data as the icon resource.
  const std::vector<uint8_t> ico = IcoFileBytes({32});
  const std::string bomb = dir.write("groups.dll",
                                     moduleOfSharedGroups(std::vector<uint8_t>(ico.begin() + 22, ico.end()),
                                                          500, 2000));
  const CliRun run = RunCli({"list", bomb});
  // Leaving pictures out is a warning: the module itself was read, so the status stays 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("some pictures could not be loaded: " + bomb +
                         ": its icon groups name 1000000 entries"),
            std::string::npos)
      << run.err;
  // 500 groups of 2000 entries name 1000000 in all. The first group gives its 2000 icons and each
  // of the other 499 gives one, so 2000 + 499 = 2499; the standard list adds one for each of the
  // 500 groups.
  EXPECT_EQ(run.lines().size(), 2499u + 500u) << "the directory once, then its one image once for each group";
}

}  // namespace
}  // namespace glyph::test

namespace glyph::test {
namespace {

// A module that loads is no failed file, even when its reader left resources out: the tool
// says what was left out, in English, and exits with 0.
TEST_F(Cli, ResourcesLeftOutAreNamedOnStandardErrorInEnglish) {
  const std::vector<uint8_t> ico = IcoFileBytes({32});
  const std::vector<uint8_t> image(ico.begin() + 22, ico.end());
  // One icon can be read and two cannot, which gives the "2 resources left out" below.
  const std::string broken = dir.write("broken.dll", moduleWithUnreadableIcons(image, 1, 2));
  const CliRun run = RunCli({"list", broken});
  EXPECT_EQ(run.status, 0) << run.err;
  // The readable icon is 32 pixels wide, so it appears in the icon list and again in the standard
  // list.
  EXPECT_EQ(run.lines().size(), 2u) << "one icon and its standard copy";
  EXPECT_NE(run.err.find("glyphcrate-cli: some pictures could not be loaded: " + broken +
                         ": 2 resources left out: resource data: RVA 0x7FFF0000 lies in no section"),
            std::string::npos)
      << run.err;
  // The cast matters where char is signed: a byte of 0x80 or more would be negative there and pass
  // the comparison. The message includes the module's path, so the temporary folder's path must be
  // ASCII as well.
  for (const char c : run.err) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << run.err;
}

}  // namespace
}  // namespace glyph::test
