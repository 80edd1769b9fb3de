#pragma once
// The headers of a PE32 or PE32+ module: what is needed to find its resource directory and
// to turn relative virtual addresses into file bytes. Nothing is run, relocated or imported,
// so the machine type, the imports and the code are never looked at.
#include <cstdint>
#include <vector>

#include "formats/bytes/byte_view.h"

namespace glyph {

class PeImage {
 public:
  // Refuses a file that is not a PE module or whose headers are broken (truncated, DOS stub
  // pointing past the end, unknown optional-header magic, section table past the end).
  static Result<PeImage> parse(ByteView file);

  bool is64() const { return is64_; }
  // RVA of the resource directory; 0 when the module has none. Its size field is not used:
  // the loader needs only the address, and real files rely on that.
  uint32_t resourceRva() const { return resourceRva_; }

  // The file bytes behind [rva, rva + size), when one section holds all of them.
  Result<ByteView> map(uint32_t rva, uint32_t size, const char* what) const;
  // The file bytes from rva to the end of the file-backed part of the section holding it.
  Result<ByteView> mapToSectionEnd(uint32_t rva, const char* what) const;

 private:
  struct Section {
    uint64_t virtualAddress;
    uint64_t virtualSize;  // never reaches past 4 GiB
    ByteView data;         // the section's bytes in the file, cut to what the file holds
  };
  const Section* sectionFor(uint32_t rva) const;

  std::vector<Section> sections_;  // sorted by virtual address
  uint32_t resourceRva_ = 0;
  bool is64_ = false;
};

}  // namespace glyph
