#pragma once
// How much memory this process may have at most: the smallest of the machine's physical
// memory, its control group's memory limit, and its own address-space and data limits. A
// budget taken from physical memory alone runs a process with a lower limit out of memory
// long before the budget stops it, and then whatever asks next (a window's next paint) fails.
#include <cstdint>
#include <optional>
#include <string_view>

namespace glyph {

// The smallest of the limits above that the system tells; nullopt when it tells none.
std::optional<uint64_t> ProcessMemoryLimitBytes();

// The memory limit of the control group at path below root (cgroup v2: memory.max, where
// "max" means none; v1: memory.limit_in_bytes), taking the lowest of the group and the
// groups above it. nullopt when none is set. Split out so that tests can give a tree of
// their own.
std::optional<uint64_t> CgroupMemoryLimitBytes(std::string_view root, std::string_view path, bool version2);

}  // namespace glyph
