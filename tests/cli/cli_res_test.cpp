// The sample art compiled into a resource file lists, and saves, exactly what the module
// linked from the same script does; a file named as a resource file that is none says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_runner.h"
#include "formats/modules/res_resources.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

TEST(CliRes, TheSampleResourceFileGivesWhatItsLinkedModuleGives) {
#ifndef GLYPHCRATE_SAMPLE_RES
  GTEST_SKIP() << "the sample module is not built";
#else
  const std::string module = (binaryDir() / "data" / "SHELL32.dll").string();
  const std::string res = GLYPHCRATE_SAMPLE_RES;
  for (const auto& [linked, compiled] : ListEach(module, res)) {
    ASSERT_EQ(linked.status, 0) << linked.err;
    ASSERT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_GT(linked.lines().size(), 10u);
    EXPECT_EQ(WithoutPath(compiled.out, res), WithoutPath(linked.out, module));
    EXPECT_EQ(compiled.err, "");
  }
  // Saved one by one, every file is byte for byte the module's.
  TempDir dir;
  const fs::path fromModule = dir.path() / "module", fromRes = dir.path() / "res";
  ASSERT_EQ(RunCli({"save-all", "--folder", fromModule.string(), "--create", module}).status, 0);
  ASSERT_EQ(RunCli({"save-all", "--folder", fromRes.string(), "--create", res}).status, 0);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(fromModule)) {
    ++files;
    EXPECT_EQ(readFile((fromRes / entry.path().filename()).string()), readFile(entry.path().string()))
        << entry.path().filename();
  }
  EXPECT_EQ(files,
            static_cast<size_t>(std::distance(fs::directory_iterator(fromRes), fs::directory_iterator())));
#endif
}

TEST(CliRes, AFileNamedAsAResourceFileThatIsNoneSaysSo) {
  TempDir dir;
  const std::string named = dir.write("app.res", std::vector<uint8_t>(40, 'x'));
  const std::string other = dir.write("app.bin", std::vector<uint8_t>(40, 'x'));
  const CliRun run = RunCli({"list", named, other});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(named + ": not a module that can be loaded: " + kNotAResourceFile),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(other + ": not a module that can be loaded: not a PE or NE module"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace glyph::test
