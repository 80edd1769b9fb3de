#include "win32/files/data_folder.h"

#include <unistd.h>

#include <array>

#include "win32/files/final_slashes.h"
#include "win32/files/folders.h"

namespace glyph {
namespace {

// Where the data folder lies, relative to the folder that holds the program.
constexpr std::string_view kInstalledDataFolder = "../share/glyphcrate";

std::string ExecutablePath() {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

std::string DataFolderFor(std::string_view executablePath, std::string_view buildDataFolder) {
  const size_t slash = executablePath.rfind('/');
  if (slash != std::string_view::npos) {
    std::string installed(executablePath.substr(0, slash + 1));
    installed += kInstalledDataFolder;
    if (FolderExists(installed)) return installed;
  }
  return WithoutFinalSlashes(buildDataFolder, RootPath::Kept);
}

std::string ProgramDataFolder() {
  // The program does not move while it runs: look once.
  static const std::string folder = DataFolderFor(ExecutablePath(), GLYPHCRATE_DATA_DIR);
  return folder;
}

}  // namespace glyph
