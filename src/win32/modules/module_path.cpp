/*
 * Finds files by paths written for a file system that ignores case: the exact path is tried first,
 * then its folder is scanned for one matching name. findModulePath does the work and gives a
 * reason on failure; resolveModulePath drops the reason. systemResourcesModule chains three such
 * lookups, each built on what the earlier ones found.
 */
#include "win32/modules/module_path.h"

#include <filesystem>
#include <system_error>

#include "formats/bytes/ascii_case.h"

namespace glyph {

std::optional<std::string> resolveModulePath(std::string_view path) {
  auto found = findModulePath(path);
  if (!found) return std::nullopt;
  return std::move(*found);
}

Result<std::string> findModulePath(std::string_view path) {
  namespace fs = std::filesystem;
  const Error missing{ErrorCode::NotFound, "No such file or directory"};
  if (path.empty()) return missing;
  std::error_code error;
  const fs::path wanted(path);
  if (fs::exists(wanted, error)) return std::string(path);

  const std::string name = wanted.filename().string();
  // A path that ends in a slash has no last component to match.
  if (name.empty()) return missing;
  fs::path folder = wanted.parent_path();
  if (folder.empty()) folder = ".";

  std::optional<std::string> found;
  fs::directory_iterator it(folder, error);
  // Only the last component is matched without regard to case, so a folder spelt differently
  // cannot be opened and ends the loop at once.
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    if (!equalIgnoringAsciiCase(it->path().filename().string(), name)) continue;
    // The scan goes on past the first match, since only a full pass shows that the name is unique.
    if (found) {
      return Error{ErrorCode::NotFound, "several files match the name without regard to case"};
    }
    found = (folder / it->path().filename()).string();
  }
  if (!found) return missing;
  return std::move(*found);
}

std::optional<std::string> systemResourcesModule(std::string_view path) {
  namespace fs = std::filesystem;
  const auto module = resolveModulePath(path);
  if (!module) return std::nullopt;
  const fs::path modulePath(*module);
  fs::path folder = modulePath.parent_path();
  if (folder.empty()) folder = ".";
  // The folder above, written without ".." where the path names it.
  const fs::path above = folder.has_relative_path() && folder.filename() != "." && folder.filename() != ".."
                             ? folder.parent_path()
                             : folder / "..";
  // For /w/System32/a.dll this looks for /w/SystemResources, then for a.dll.mun in it.
  const auto resources = resolveModulePath((above / "SystemResources").string());
  if (!resources) return std::nullopt;
  const auto mun =
      resolveModulePath((fs::path(*resources) / (modulePath.filename().string() + ".mun")).string());
  std::error_code error;
  if (!mun || !fs::is_regular_file(*mun, error)) return std::nullopt;
  return mun;
}

}  // namespace glyph
