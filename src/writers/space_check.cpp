/*
 * Totals the planned bytes for each folder, then probes each folder once and stops at the first
 * that is too small. The totals must be complete before any comparison, since files that fit
 * singly may not fit together.
 */
#include "writers/space_check.h"

#include <map>

#include "win32/files/in_place_file.h"
#include "writers/byte_size_text.h"

namespace glyph {
namespace {

// "/a.ico" gives "/", "/x/a.ico" gives "/x", and a bare "a.ico" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct FolderTotal {
  const PlannedFile* first = nullptr;
  OutputBytes bytes;
};

}  // namespace

std::optional<SpaceShortfall> FindSpaceShortfall(std::span<const PlannedFile> files,
                                                 const FreeSpaceProbe& probe) {
  if (!probe) return std::nullopt;
  std::map<std::string, FolderTotal> folders;
  // The map sorts by name, so this list keeps the caller's order; its pointers stay valid because
  // map insertions never move existing keys.
  std::vector<const std::string*> order;  // folders in the order of their first file
  for (const PlannedFile& file : files) {
    if (file.bytes.least == 0 || IsStreamTarget(file.path)) continue;
    const std::string folder = FolderOf(file.path);
    auto [at, added] = folders.try_emplace(folder);
    FolderTotal& total = at->second;
    if (added) {
      total.first = &file;
      order.push_back(&at->first);
    }
    // Saturates instead of wrapping, as a wrapped sum would look small enough to fit.
    total.bytes.least = total.bytes.least > UINT64_MAX - file.bytes.least
                            ? UINT64_MAX
                            : total.bytes.least + file.bytes.least;
    // One file with only a lower bound makes the whole total "at least".
    total.bytes.exact = total.bytes.exact && file.bytes.exact;
  }
  for (const std::string* folder : order) {
    const FolderTotal& total = folders.at(*folder);
    const std::optional<uint64_t> free = probe(*folder);
    // Unknown room counts as enough, and a total equal to the free bytes still fits.
    if (!free || total.bytes.least <= *free) continue;
    std::string needed = ByteSizeText(total.bytes.least);
    std::string room = ByteSizeText(*free);
    if (needed == room) {  // too close to tell apart in units: the bytes themselves
      needed = std::to_string(total.bytes.least) + " bytes";
      room = std::to_string(*free) + " bytes";
    }
    std::string reason = "not enough space: would write ";
    if (!total.bytes.exact) reason += "at least ";
    reason += needed;
    reason += ", ";
    reason += room;
    reason += " free";
    return SpaceShortfall{total.first->path, std::move(reason)};
  }
  return std::nullopt;
}

}  // namespace glyph
