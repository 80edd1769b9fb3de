/*
 * Examines folders through stat, which follows symbolic links, and picks the system folder from
 * environment variables. FolderExists and FolderProblem strip final slashes first, so "/" becomes
 * an empty path and counts as no folder. GetSystemDirectory tries its candidates in order with
 * FolderExists and falls back to ProgramDataFolder.
 */
#include "win32/files/folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "win32/files/data_folder.h"
#include "win32/files/final_slashes.h"

namespace glyph {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

bool FolderExists(std::string_view path) { return IsDirectory(WithoutFinalSlashes(path, RootPath::Emptied)); }

int FolderProblem(std::string_view path) {
  const std::string text = WithoutFinalSlashes(path, RootPath::Emptied);
  struct stat info {};
  if (text.empty()) return ENOENT;
  // A failed stat must not yield 0, which would mean that the folder exists.
  if (::stat(text.c_str(), &info) != 0) return errno != 0 ? errno : ENOENT;
  return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

bool IsFolderOrUnreadable(std::string_view path) {
  // The path is not stripped here, so "/" counts as a folder, unlike in FolderExists.
  const std::string text(path);
  struct stat info {};
  if (text.empty() || ::stat(text.c_str(), &info) != 0) return true;
  return S_ISDIR(info.st_mode);
}

bool CreateDirectory(std::string_view path) {
  const std::string text(path);
  return !text.empty() && ::mkdir(text.c_str(), 0777) == 0;
}

std::string GetSystemDirectory() {
  // An unset variable leaves its candidate empty, which FolderExists rejects, so the loop passes
  // over it.
  std::string candidates[3];
  candidates[0] = EnvOrEmpty("GLYPHCRATE_SYSTEM_DIR");
  if (const std::string prefix = EnvOrEmpty("WINEPREFIX"); !prefix.empty()) {
    candidates[1] = prefix + "/drive_c/windows/system32";
  }
  if (const std::string home = EnvOrEmpty("HOME"); !home.empty()) {
    candidates[2] = home + "/.wine/drive_c/windows/system32";
  }
  for (const std::string& candidate : candidates) {
    if (FolderExists(candidate)) return WithoutFinalSlashes(candidate, RootPath::Emptied);
  }
  return ProgramDataFolder();
}

}  // namespace glyph
