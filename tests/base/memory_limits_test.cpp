// The control group's memory limit: the lowest of the group and the groups above it, "max"
// and broken files meaning none; and the process's own limit is never above physical memory.
#include "base/memory_limits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace glyph::test {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(CgroupMemoryLimit, LowestOfTheGroupAndItsParents) {
  TempDir root;
  const fs::path tree = root.path();
  put(tree / "memory.max", "max\n");
  put(tree / "user/memory.max", "4000000\n");
  put(tree / "user/app/memory.max", "max\n");
  put(tree / "user/app/leaf/memory.max", "9000000\n");
  put(tree / "other/memory.max", "12x\n");  // not a number: no limit
  struct Case {
    const char* path;
    std::optional<uint64_t> limit;
  };
  for (const Case& c : {Case{"/user/app/leaf", 4000000}, Case{"/user/app", 4000000}, Case{"/user", 4000000},
                        Case{"/", std::nullopt}, Case{"/other", std::nullopt},
                        Case{"/missing/group", std::nullopt}, Case{"/user/../user", std::nullopt}}) {
    EXPECT_EQ(CgroupMemoryLimitBytes(tree.string(), c.path, true), c.limit) << c.path;
  }
  put(tree / "v1/memory.limit_in_bytes", "2000000\n");
  EXPECT_EQ(CgroupMemoryLimitBytes(tree.string(), "/v1", false), 2000000u);
  EXPECT_EQ(CgroupMemoryLimitBytes(tree.string(), "/v1", true), std::nullopt);
}

TEST(ProcessMemoryLimit, NeverAbovePhysicalMemory) {
  const std::optional<uint64_t> limit = ProcessMemoryLimitBytes();
  ASSERT_TRUE(limit.has_value());
  const auto physical = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) *
                        static_cast<uint64_t>(sysconf(_SC_PAGE_SIZE));
  EXPECT_GT(*limit, 0u);
  EXPECT_LE(*limit, physical);
}

}  // namespace
}  // namespace glyph::test
