// All the files of one command line load as one batch: the output is what loading them one by
// one gives, at every thread count, and one pixel budget covers them all.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "base/sanitized_build.h"
#include "cli/cli_runner.h"
#include "document/doc_fixtures.h"
#include "support/module_builder.h"
#include "support/resource_bombs.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

const std::string kNsisIcon = "/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico";

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The tool run with GLYPHCRATE_THREADS set to threads (empty: the default).
CliRun RunWithThreads(const std::string& threads, const std::vector<std::string>& args) {
  if (threads.empty()) {
    unsetenv("GLYPHCRATE_THREADS");
  } else {
    setenv("GLYPHCRATE_THREADS", threads.c_str(), 1);
  }
  CliRun run = RunCli(args);
  unsetenv("GLYPHCRATE_THREADS");
  return run;
}

// What listing the files one command each gives, put together as one listing would number
// it: each list's items in file order, numbered on from the items of the files before; an
// icon's group (the number of its group's first icon) moves on with the icons.
CliRun ListedOneByOne(const std::vector<std::string>& files) {
  std::map<std::string, std::vector<std::vector<std::string>>> lists;
  CliRun joined;
  joined.status = 0;
  for (const std::string& file : files) {
    const CliRun run = RunCli({"list", file});
    joined.status = std::max(joined.status, run.status);
    joined.err += run.err;
    const int iconsBefore = static_cast<int>(lists["icons"].size());
    for (const std::string& line : run.lines()) {
      std::vector<std::string> fields = Fields(line);
      if (const int group = std::stoi(fields.at(7)); group >= 0) {
        fields[7] = std::to_string(group + iconsBefore);
      }
      fields[1] = std::to_string(lists[fields[0]].size());
      lists[fields[0]].push_back(fields);
    }
  }
  // Without a filter the three lists come out in this order.
  for (const std::string name : {"icons", "standard", "bitmaps"}) {
    for (const std::vector<std::string>& fields : lists[name]) {
      std::string line;
      for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
      joined.out += line + '\n';
    }
  }
  return joined;
}

TEST(CliBatch, FilesOfSeveralFoldersListAsOneByOneAtEveryThreadCount) {
  TempDir first, second, third;
  ModuleBuilder module(ModuleArch::x64);
  module.iconFile(ResourceName::Number(1), IcoFileBytes({16, 32, 48}))
      .bitmapFile(ResourceName::Number(7), BmpFileBytes(20, 10));
  const std::string art = module.build(first, "art.dll");
  const std::string empty = ModuleBuilder().build(second, "empty.dll");
  const std::string notModule = second.write("notes.txt", {'h', 'i'});
  const std::string missing = third.file("missing.ico");
  const std::string icon = third.write("copy.ico", IcoFileBytes({16, 32}));
  // The file that cannot be opened stands between files that load and files that fail.
  const std::vector<std::string> files = {art, empty, missing, kNsisIcon, notModule, icon, art};

  const CliRun expected = ListedOneByOne(files);
  EXPECT_EQ(expected.status, 1);
  EXPECT_EQ(Count(expected.err, missing + ": No such file or directory"), 1u) << expected.err;
  std::vector<std::string> args = {"list"};
  args.insert(args.end(), files.begin(), files.end());
  for (const std::string threads : {"1", "2", ""}) {
    const CliRun run = RunWithThreads(threads, args);
    EXPECT_EQ(run.status, expected.status) << "threads " << threads;
    EXPECT_EQ(run.out, expected.out) << "threads " << threads;
    EXPECT_EQ(run.err, expected.err) << "threads " << threads;
  }
}

// Lowers this process's data limit, which the tool started meanwhile inherits and takes a
// quarter of as its pixel budget.
class DataLimit {
 public:
  explicit DataLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_DATA, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(bytes, saved_.rlim_max);
    ::setrlimit(RLIMIT_DATA, &lowered);
  }
  ~DataLimit() { ::setrlimit(RLIMIT_DATA, &saved_); }
  DataLimit(const DataLimit&) = delete;
  DataLimit& operator=(const DataLimit&) = delete;

 private:
  rlimit saved_{};
};

TEST(CliBatch, OneBudgetCoversEveryFileOfTheCommandLine) {
  // AddressSanitizer maps its shadow memory beyond any such data limit, so a sanitizer build
  // of the tool cannot start under it.
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer build cannot run under a data limit";
  // Under a data limit of 768 MiB the budget is 192 MiB: a 5,200-pixel square (103 MiB
  // decoded) fits alone, two do not.
  constexpr rlim_t kLimit = rlim_t{768} << 20;
  TempDir first, second;
  const std::vector<uint8_t> png = greyPngBomb(5200, 5200);
  ASSERT_FALSE(png.empty());
  const std::string one = first.write("big.ico", png);
  const std::string two = second.write("big.ico", png);
  const std::string leftOut = "some pictures could not be loaded";
  for (const std::string& file : {one, two}) {
    CliRun alone;
    {
      DataLimit limit(kLimit);
      alone = RunCli({"list", file});
    }
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_EQ(alone.lines().size(), 1u) << alone.out;
    EXPECT_EQ(alone.err.find(leftOut), std::string::npos) << alone.err;
  }
  for (const std::string threads : {"1", ""}) {
    CliRun both;
    {
      DataLimit limit(kLimit);
      both = RunWithThreads(threads, {"list", one, two});
    }
    // The second file gives nothing, which fails it, and one note after the batch says why.
    EXPECT_EQ(both.status, 1) << both.err;
    const std::vector<std::string> lines = both.lines();
    ASSERT_EQ(lines.size(), 1u) << both.out;
    EXPECT_EQ(Fields(lines[0])[8], one);
    EXPECT_NE(both.err.find(two + ": no picture could be read"), std::string::npos) << both.err;
    EXPECT_EQ(Count(both.err, leftOut), 1u) << both.err;
    EXPECT_NE(both.err.find("1 picture skipped"), std::string::npos) << both.err;
  }
}

TEST(CliBatch, ListDecodesEveryPictureButKeepsNoneOfTheirPixels) {
  // Freed memory stays in a sanitizer's quarantine instead of being used again.
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer build keeps what the program frees";
  // Six PNG files of 16 MiB each decoded, and one that does not decode; on one thread, so
  // that one picture at a time is decoded.
  TempDir dir;
  const std::vector<uint8_t> png = greyPngBomb(2048, 2048);
  ASSERT_FALSE(png.empty());
  std::vector<std::string> args = {"list"};
  for (const char* name : {"p1.ico", "p2.ico", "p3.ico", "p4.ico", "p5.ico", "p6.ico"}) {
    args.push_back(dir.write(name, png));
  }
  std::vector<uint8_t> broken = png;  // its pixel data damaged: found only by decoding it
  broken[png.size() / 2] ^= 0xFF;
  const std::string brokenPath = dir.write("broken.ico", broken);
  args.push_back(brokenPath);
  const CliRun listed = RunWithThreads("1", args);
  EXPECT_EQ(listed.status, 1) << listed.err;
  EXPECT_EQ(listed.lines().size(), 6u) << listed.out;
  EXPECT_NE(listed.err.find(brokenPath + ": no picture could be read"), std::string::npos) << listed.err;
  constexpr long kDecodedKiB = 6 * 16 * 1024;
  EXPECT_LT(listed.peakKiB, kDecodedKiB / 2);
  // Turning bitmaps into icons needs the pixels: that list keeps them, and lists the same.
  args.insert(args.begin() + 1, "--bitmaps-to-icons");
  const CliRun converted = RunWithThreads("1", args);
  EXPECT_EQ(converted.out, listed.out);
  EXPECT_EQ(converted.err.rfind(listed.err, 0), 0u) << converted.err;
  EXPECT_GT(converted.peakKiB, kDecodedKiB);
}

}  // namespace
}  // namespace glyph::test
