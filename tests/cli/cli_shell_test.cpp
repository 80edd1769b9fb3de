// The command line as shell users expect it: --version, JSON Lines that any JSON reader
// takes whatever the file names hold, files named after their sources, English messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli_runner.h"
#include "document/doc_fixtures.h"
#include "support/module_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

const std::string kNsisBitmap = "/usr/share/nsis/Contrib/Graphics/Header/nsis.bmp";

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += digits[static_cast<unsigned char>(c) >> 4];
    hex += digits[static_cast<unsigned char>(c) & 0xF];
  }
  return hex;
}

// Python's JSON reader takes every line; each object comes back as one tab-separated line of
// its fields in a fixed order (None as "null", the source path as hex of its UTF-8 bytes).
// Fails the test when a line is not a JSON object with exactly the documented keys.
std::vector<std::string> ReadWithPython(const TempDir& dir, const std::string& jsonLines) {
  const std::string in = dir.file("lines.json");
  const std::string out = dir.file("parsed.txt");
  std::ofstream(in, std::ios::binary) << jsonLines;
  const std::string script = R"(
import json, sys
keys = ["list", "index", "kind", "width", "height", "planes", "bitCount", "groupIndex",
        "resourceType", "resourceName", "language", "group", "indexInGroup", "png"]
with open(sys.argv[1], "rb") as f, open(sys.argv[2], "w") as out:
    for raw in f.read().split(b"\n")[:-1]:
        item = json.loads(raw.decode("utf-8"))
        assert sorted(item) == sorted(keys + ["sourcePath"]), sorted(item)
        text = lambda v: "null" if v is None else (str(v).lower() if isinstance(v, bool) else str(v))
        out.write("\t".join([text(item[k]) for k in keys] + [item["sourcePath"].encode("utf-8").hex()]) + "\n")
)";
  const std::string scriptPath = dir.file("parse.py");
  std::ofstream(scriptPath) << script;
  const std::string command = "/usr/bin/python3 '" + scriptPath + "' '" + in + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << jsonLines;
  std::ifstream parsed(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(parsed, line);) lines.push_back(line);
  return lines;
}

class CliShell : public ::testing::Test {
 protected:
  // Group 1 (16 and 32 pixels), group MAIN (32 pixels), bitmaps 7 and LOGO.
  void SetUp() override {
    ModuleBuilder module(ModuleArch::x86);
    module.iconFile(ResourceName::Number(1), IcoFileBytes({16, 32}))
        .iconFile(ResourceName::Text("MAIN"), IcoFileBytes({32}))
        .bitmapFile(ResourceName::Number(7), BmpFileBytes(20, 10))
        .bitmapFile(ResourceName::Text("LOGO"), BmpFileBytes(8, 4));
    modulePath = module.build(dir, "art.dll");
  }
  TempDir dir;
  std::string modulePath;
};

TEST_F(CliShell, VersionNamesTheProgramAndItsPngLibrary) {
  for (const auto& args : {std::vector<std::string>{"--version"}, {"list", "--version", "x.dll"}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind(std::string("glyphcrate-cli ") + GLYPHCRATE_VERSION_TEXT + "\n", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("\nlibpng 1."), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty());
  }
}

TEST_F(CliShell, JsonLinesCarryEveryTabFieldAndTheResourceOrigin) {
  const std::string icoPath = dir.write("loose.ico", IcoFileBytes({48}));
  const CliRun tabs = RunCli({"list", modulePath, icoPath});
  const CliRun json = RunCli({"list", "--json", modulePath, icoPath});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> parsed = ReadWithPython(dir, json.out);
  const std::vector<std::string> lines = tabs.lines();
  ASSERT_EQ(parsed.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto tab = Split(lines[i], '\t');
    const auto got = Split(parsed[i], '\t');
    ASSERT_EQ(got.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 8),
              std::vector<std::string>(tab.begin(), tab.begin() + 8));
    EXPECT_EQ(got[14], Hex(tab[8]));
  }
  // type, name, language, group, index in group, png
  const auto origin = [&](size_t i) {
    const auto got = Split(parsed[i], '\t');
    return got[8] + " " + got[9] + " " + got[10] + " " + got[11] + " " + got[12] + " " + got[13];
  };
  // Text names come before numbers in a module's directory; windres numbers the icons from
  // 1 in statement order and stores English (US) unless told otherwise.
  const std::vector<std::string> expected = {
      "3 3 1033 MAIN 0 false",  // icons: group MAIN, then group 1 (16 and 32 px)
      "3 1 1033 1 0 false",          "3 2 1033 1 1 false",
      "null null null null 0 false",  // the icon file's only image
      "3 3 1033 MAIN 0 false",        // standard icons
      "3 2 1033 1 1 false",           // (the icon file has no 32 x 32 image)
      "2 LOGO 1033 null null false",  // bitmaps
      "2 7 1033 null null false",
  };
  ASSERT_EQ(parsed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(origin(i), expected[i]) << i;
}

TEST_F(CliShell, JsonLinesTellWhichStoredImagesArePng) {
  // The sample module's group 129 stores its 256-pixel image as PNG, and nothing else.
  const fs::path sample = binaryDir() / "data" / "SHELL32.dll";
  if (!fs::exists(sample)) GTEST_SKIP() << "no sample module";
  const CliRun json = RunCli({"list", "--json", "--filter", "icons", sample.string()});
  ASSERT_EQ(json.status, 0) << json.err;
  int png = 0;
  for (const std::string& line : json.lines()) {
    if (line.find("\"png\":true") == std::string::npos) continue;
    ++png;
    EXPECT_NE(line.find("\"width\":256,\"height\":256"), std::string::npos) << line;
    EXPECT_NE(line.find("\"group\":129,\"indexInGroup\":4"), std::string::npos) << line;
  }
  EXPECT_EQ(png, 1);
}

TEST_F(CliShell, JsonLinesSurviveTabsLineFeedsQuotesAndStrayBytesInFileNames) {
  const std::string name = std::string("we\tird\nna\"m\\e\x01\x7F\xFF") + "图.ico";
  const std::string odd = dir.write(name, IcoFileBytes({16, 32}));
  const CliRun json = RunCli({"list", "--json", "--filter", "icons", odd});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.lines().size(), 2u);  // the line feed of the name is escaped
  const std::vector<std::string> parsed = ReadWithPython(dir, json.out);
  ASSERT_EQ(parsed.size(), 2u);
  // The stray byte becomes U+FFFD; everything else comes back as it was.
  std::string expected = odd;
  expected.replace(expected.find('\xFF'), 1, "\xEF\xBF\xBD");
  EXPECT_EQ(Split(parsed[0], '\t')[14], Hex(expected));
  EXPECT_EQ(Split(parsed[1], '\t')[14], Hex(expected));
}

TEST_F(CliShell, SourceNamesTraceEveryFileBackToItsOrigin) {
  const std::string icoPath = dir.write("loose.ico", IcoFileBytes({16, 48}));
  const fs::path all = dir.path() / "all";
  const CliRun run = RunCli({"save-all", "--names", "source", "--folder", all.string(), "--create",
                             "--prefix", "x_", modulePath, icoPath, kNsisBitmap, modulePath});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesIn(all),
            (std::vector<std::string>{"x_art-1-0-2.ico", "x_art-1-0.ico", "x_art-1-1-2.ico", "x_art-1-1.ico",
                                      "x_art-7-2.bmp", "x_art-7.bmp", "x_art-LOGO-2.bmp", "x_art-LOGO.bmp",
                                      "x_art-MAIN-0-2.ico", "x_art-MAIN-0.ico", "x_loose-0.ico",
                                      "x_loose-1.ico", "x_nsis.bmp"}));

  const fs::path grouped = dir.path() / "grouped";
  const CliRun groups = RunCli({"save-grouped", "--names=source", "--folder", grouped.string(), "--create",
                                "--bitmaps-to-icons", modulePath, icoPath});
  EXPECT_EQ(groups.status, 0) << groups.err;
  EXPECT_EQ(FilesIn(grouped), (std::vector<std::string>{"art-1.ico", "art-7.ico", "art-LOGO.ico",
                                                        "art-MAIN.ico", "loose.ico"}));
  EXPECT_EQ(IconFileImageCount((grouped / "art-1.ico").string()), 2);
  EXPECT_EQ(IconFileImageCount((grouped / "loose.ico").string()), 2);

  // Numbers stay the default, and an unknown naming is a usage error.
  const fs::path numbered = dir.path() / "numbered";
  EXPECT_EQ(RunCli({"save-grouped", "--folder", numbered.string(), "--create", modulePath}).status, 0);
  EXPECT_EQ(FilesIn(numbered), (std::vector<std::string>{"1.ico", "2.ico"}));
  EXPECT_EQ(RunCli({"save-all", "--names", "titles", "--folder", all.string(), modulePath}).status, 2);
  EXPECT_EQ(RunCli({"save-one-file", "--names", "source", "--output", "x.ico", modulePath}).status, 2);
  EXPECT_EQ(RunCli({"save-all", "--json", "--folder", all.string(), modulePath}).status, 2);
}

TEST_F(CliShell, MessagesAreEnglishAndNameTheFileAndTheReason) {
  const fs::path missing = dir.path() / "missing";
  const CliRun refused = RunCli({"save-all", "--folder", missing.string(), modulePath});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(missing.string() + "/: folder does not exist"), std::string::npos)
      << refused.err;

  const CliRun deep = RunCli({"save-all", "--folder", (missing / "deeper").string(), "--create", modulePath});
  EXPECT_EQ(deep.status, 1);
  EXPECT_NE(deep.err.find((missing / "deeper").string() +
                          "/: cannot create folder: No such file or directory"),
            std::string::npos)
      << deep.err;

  const CliRun converted = RunCli({"list", "--bitmaps-to-icons", modulePath});
  EXPECT_NE(converted.err.find("bitmaps turned into icons: 2"), std::string::npos) << converted.err;

  // Nothing of the window's language reaches the terminal (the paths here are ASCII).
  for (const CliRun* run : {&refused, &deep, &converted}) {
    EXPECT_TRUE(std::all_of(run->err.begin(), run->err.end(), [](char c) { return (c & 0x80) == 0; }))
        << run->err;
  }
}

}  // namespace
}  // namespace glyph::test
