/*
 * Scans /proc/self/io for the rchar counter, giving 0 when none is found.
 */
#include "support/process_io.h"

#include <fstream>
#include <string>

namespace glyph::test {

uint64_t processReadBytes() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

}  // namespace glyph::test
