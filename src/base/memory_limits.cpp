/*
 * Collects memory ceilings from several system sources and keeps the lowest. Each source yields an
 * optional in which nullopt means no known limit, and TakeSmaller folds them together, so a source
 * that cannot be read simply drops out. For control groups, the process's own path is found first
 * and then walked up towards the root.
 */
#include "base/memory_limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <string>

namespace glyph {
namespace {

void TakeSmaller(std::optional<uint64_t>& smallest, std::optional<uint64_t> limit) {
  if (limit && (!smallest || *limit < *smallest)) smallest = limit;
}

// A whole number on the first line of the file; nullopt for "max", nothing or anything else.
std::optional<uint64_t> NumberIn(const std::string& file) {
  std::ifstream in(file);
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text leaves end short of the text's end, and a number beyond 64 bits sets error; both
  // count as no limit.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint64_t> ResourceLimit(int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<uint64_t>(limit.rlim_cur);
}

std::optional<uint64_t> PhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::nullopt;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

// This process's group in /proc/self/cgroup: "0::PATH" for the unified (v2) hierarchy,
// "N:...memory...:PATH" for a v1 memory controller.
std::optional<uint64_t> OwnCgroupLimit() {
  std::ifstream in("/proc/self/cgroup");
  std::optional<uint64_t> smallest;
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find(':');
    // Only the first two colons split the line, so a path may hold more. "4:cpu,memory:/a/b" gives
    // controllers "cpu,memory" and path "/a/b".
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      // The added commas make only a whole controller name match, at either end of the list too.
      TakeSmaller(smallest, CgroupMemoryLimitBytes("/sys/fs/cgroup", path, true));
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      TakeSmaller(smallest, CgroupMemoryLimitBytes("/sys/fs/cgroup/memory", path, false));
    }
  }
  return smallest;
}

}  // namespace

std::optional<uint64_t> CgroupMemoryLimitBytes(std::string_view root, std::string_view path, bool version2) {
  const char* file = version2 ? "/memory.max" : "/memory.limit_in_bytes";
  std::optional<uint64_t> smallest;
  std::string group(path);
  // A path that climbs out of the tree is not followed.
  if (group.find("..") != std::string::npos) return std::nullopt;
  // Lowest group first: "/a/b" reads the limits of /a/b, then /a, then root itself, where the
  // emptied name ends the loop. A parent's lower limit binds its children, so each level counts.
  while (true) {
    TakeSmaller(smallest, NumberIn(std::string(root) + group + file));
    if (group.empty() || group == "/") break;
    const size_t slash = group.rfind('/');
    group = slash == std::string::npos || slash == 0 ? std::string() : group.substr(0, slash);
  }
  return smallest;
}

std::optional<uint64_t> ProcessMemoryLimitBytes() {
  std::optional<uint64_t> smallest = PhysicalMemory();
  TakeSmaller(smallest, OwnCgroupLimit());
  TakeSmaller(smallest, ResourceLimit(RLIMIT_AS));
  TakeSmaller(smallest, ResourceLimit(RLIMIT_DATA));
  return smallest;
}

}  // namespace glyph
