// Choosing pictures on the command line: each option narrows what every command sees, list
// keeps the full list's numbers, and values that mean nothing are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_runner.h"
#include "document/doc_fixtures.h"
#include "support/module_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

// The tests rely on the numbers this module gets in the full list: icons 0, 1 and 2 are the 16, 32
// and 48 pixel images of group #1, icons 3 is the single image of group #2, standard 0 and 1 stand
// for the two groups, and bitmaps 0 is #7. Another picture added here shifts the expected strings
// below.
class CliSelect : public ::testing::Test {
 protected:
  // Group #1 with 16, 32 and 48 pixels, group #2 with 32, bitmap #7 of 20 x 10 at 24 bits.
  void SetUp() override {
    ModuleBuilder module(ModuleArch::x64);
    module.iconFile(ResourceName::Number(1), IcoFileBytes({16, 32, 48}))
        .iconFile(ResourceName::Number(2), IcoFileBytes({32}))
        .bitmapFile(ResourceName::Number(7), BmpFileBytes(20, 10));
    modulePath = module.build(dir, "art.dll");
  }
  // "LIST INDEX" of each line that list prints with the options given.
  std::string Listed(std::vector<std::string> options) {
    std::vector<std::string> args = {"list"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(modulePath);
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string listed;
    for (const std::string& line : run.lines()) {
      // The second tab ends the list's name and index: a line that starts with icons, a tab, 1 and
      // a tab is cut to the first two fields, and the loop below turns the tab left between them
      // into a colon, giving icons:1.
      const size_t second = line.find('\t', line.find('\t') + 1);
      if (!listed.empty()) listed += ' ';
      listed += line.substr(0, second);
    }
    for (char& c : listed) c = c == '\t' ? ':' : c;
    return listed;
  }
  TempDir dir;
  std::string modulePath;
};

TEST_F(CliSelect, EachOptionNarrowsTheListAndKeepsItsNumbers) {
  struct Case {
    std::vector<std::string> options;
    const char* listed;
  };
  // Repeating an option widens the choice, while different options must all hold. --index counts
  // within a group: 0 and 2 pick the 16 and 48 pixel images of #1 and the only image of #2, hence
  // icons 0, 2 and 3. --largest picks per group, after the other options have narrowed it: with
  // --size 32 and --name #1 the 48 pixel image is already out, so icons 1 is the largest left. An
  // empty string expects a successful run that lists nothing.
  const Case cases[] = {
      {{"--size", "32"}, "icons:1 icons:3 standard:0 standard:1"},
      {{"--size", "20x10"}, "bitmaps:0"},
      {{"--size", "16", "--size", "48"}, "icons:0 icons:2"},
      {{"--name", "#2"}, "icons:3 standard:1"},
      {{"--name=#7"}, "bitmaps:0"},
      {{"--index", "0", "--index", "2", "--filter", "icons"}, "icons:0 icons:2 icons:3"},
      {{"--type", "bitmap"}, "bitmaps:0"},
      {{"--type", "icon", "--filter", "bitmaps"}, ""},
      {{"--type", "cursor"}, ""},
      {{"--depth", "24", "--type", "icon", "--size", "48"}, "icons:2"},
      {{"--language", "0x7FFF"}, ""},
      {{"--largest", "--filter", "icons"}, "icons:2 icons:3"},
      {{"--largest", "--size", "32", "--name", "#1"}, "icons:1 standard:0"},
      // Only the chosen bitmap is converted; it joins the icons behind the others.
      {{"--name", "#7", "--bitmaps-to-icons"}, "icons:4"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& option : c.options) joined += option + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Listed(c.options), c.listed);
  }
  // The languages listed are the ones chosen by, in decimal and in hex.
  const CliRun json = RunCli({"list", "--json", "--type", "bitmap", modulePath});
  const size_t at = json.out.find("\"language\":");
  ASSERT_NE(at, std::string::npos) << json.out;
  // The searched key is 11 characters long with its quotes and colon, and stoi stops at the first
  // character after the digits. Reading the language from the output keeps the test free of
  // whichever one the built module carries.
  const int language = std::stoi(json.out.substr(at + 11));
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", language);
  EXPECT_EQ(Listed({"--language", std::to_string(language), "--type", "bitmap"}), "bitmaps:0");
  EXPECT_EQ(Listed({"--language", hex, "--type", "bitmap"}), "bitmaps:0");
}

TEST_F(CliSelect, ValuesThatChooseNothingSensibleAreRefused) {
  // Status 2 marks a command line that is refused, unlike the 1 of a run that fails. The numbers
  // include values on the far side of a limit, such as depth 0 and 33, or 70000, which does not
  // fit in 16 bits. The bare --size at the end is followed by the module path, which then stands
  // where its value belongs.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--size", "0"},
                                                                                   {"--size", "3x"},
                                                                                   {"--size", "x3"},
                                                                                   {"--size", "70000"},
                                                                                   {"--depth", "33"},
                                                                                   {"--depth", "0"},
                                                                                   {"--language", "70000"},
                                                                                   {"--language", "0x"},
                                                                                   {"--type", "icons"},
                                                                                   {"--name", "#x"},
                                                                                   {"--name", ""},
                                                                                   {"--index", "-1"},
                                                                                   {"--largest=1"},
                                                                                   {"--size"}}) {
    std::vector<std::string> args = {"list"};
    args.insert(args.end(), bad.begin(), bad.end());
    args.push_back(modulePath);
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << bad.front();
    // The message must name the option. Cutting at the equals sign turns --largest=1 into
    // --largest; without one, find gives npos and substr keeps the whole option.
    EXPECT_NE(run.err.find(bad.front().substr(0, bad.front().find('='))), std::string::npos) << run.err;
  }
}

TEST_F(CliSelect, TheSavesWriteTheChosenPicturesAlone) {
  const std::string one = dir.file("largest.ico");
  ASSERT_EQ(RunCli({"save-one-file", "--largest", "--output", one, modulePath}).status, 0);
  // One image per group: 48 pixels from #1 and 32 from #2.
  EXPECT_EQ(IconFileImageCount(one), 2);

  const fs::path all = dir.file("bitmaps");
  ASSERT_EQ(RunCli({"save-all", "--folder", all, "--create", "--type", "bitmap", modulePath}).status, 0);
  EXPECT_TRUE(fs::exists(all / "1.bmp"));
  // A default-constructed directory_iterator is the end, so the distance is the number of entries:
  // the bitmap and no icon beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(all), fs::directory_iterator()), 1);

  const fs::path grouped = dir.file("grouped");
  ASSERT_EQ(RunCli({"save-grouped", "--folder", grouped, "--create", "--size", "32", modulePath}).status, 0);
  // Group #1 holds three images, so a count of 1 shows that --size also narrows what goes into a
  // group's file.
  EXPECT_EQ(IconFileImageCount((grouped / "1.ico").string()), 1);
  EXPECT_EQ(IconFileImageCount((grouped / "2.ico").string()), 1);
  EXPECT_FALSE(fs::exists(grouped / "3.ico"));

  // A selection that leaves nothing to save fails as an empty filter does.
  EXPECT_EQ(
      RunCli({"save-one-file", "--type", "cursor", "--output", dir.file("none.ico"), modulePath}).status, 1);
}

// --sizes: one set of the sides given from each picture the filter shows, in one icon file.
TEST_F(CliSelect, SizesMakeOneIconSetFromEachChosenPicture) {
  const std::string out = dir.file("set.ico");
  const CliRun run = RunCli({"save-one-file", "--sizes", "16,32,32,48", "--largest", "--filter", "icons",
                             "--output", out, modulePath});
  ASSERT_EQ(run.status, 0) << run.err;
  // --largest leaves the 48 pixel image of #1 and the 32 pixel image of #2. The repeated 32 counts
  // once, so the sides are 16, 32 and 48, and 2 x 3 gives 6. Group #2 has no 48 pixel image, so
  // that side has to be made from its 32 pixel one.
  EXPECT_EQ(IconFileImageCount(out), 6) << "two groups' largest icons, three sides each";
  // 0 and 257 lie just outside the sides an icon directory can record, 1 to 256. The others have
  // an item that is empty, at the start, middle or end, or is not a number.
  for (const char* bad : {"0", "16,,32", "257", "16,x", "", ",16", "16,"}) {
    EXPECT_EQ(RunCli({"save-one-file", "--sizes", bad, "--output", out, modulePath}).status, 2) << bad;
  }
  // The value is a good one here; it is list that does not take the option.
  EXPECT_EQ(RunCli({"list", "--sizes", "16", modulePath}).status, 2);
}

}  // namespace
}  // namespace glyph::test
