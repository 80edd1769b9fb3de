#pragma once
// Resource-only modules built at test time with the mingw-w64 tools: the resource script and
// the files it names are written into a TempDir, then windres and ld make a DLL of it.
//
//   ModuleBuilder module(ModuleArch::x64);
//   module.iconFile(ResourceName::Number(1), readFile(".../a.ico"))     // group 1 + icons
//         .iconFile(ResourceName::Text("MAIN"), icoBytes)
//         .bitmapFile(ResourceName::Number(7), bmpBytes)
//         .iconImage(40, imageBytes)                                     // RT_ICON 40, raw
//         .iconGroup(ResourceName::Number(9), {groupEntry(32, 32, 8, size, 40)});
//   HMODULE h = LoadLibraryA(module.build(dir));
//
// windres numbers the icons of iconFile() groups from 1 on, in statement order, so give raw
// icon images numbers well above those when both are used. windres stores text names in
// upper case; FindResourceA matches them without regard to case.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/modules/resource_name.h"
#include "support/temp_dir.h"

namespace glyph::test {

enum class ModuleArch { x86, x64 };

// One 14-byte entry of an icon group resource.
struct GroupIconEntry {
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t colorCount = 0;
  uint8_t reserved = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t bytesInRes = 0;
  uint16_t iconId = 0;
};

GroupIconEntry groupEntry(uint8_t width, uint8_t height, uint16_t bitCount, uint32_t bytesInRes,
                          uint16_t iconId);
// The bytes of an icon group resource: reserved 0, type 1, count, then the entries.
std::vector<uint8_t> groupIconDirectory(const std::vector<GroupIconEntry>& entries);

// Language ids as the resource directory stores them (primary | sub << 10).
inline constexpr uint16_t kLangNeutral = 0x0000;
inline constexpr uint16_t kLangEnglishUs = 0x0409;  // what windres uses unless told
inline constexpr uint16_t kLangGerman = 0x0407;

class ModuleBuilder {
 public:
  explicit ModuleBuilder(ModuleArch arch = ModuleArch::x86) : arch_(arch) {}

  // Resource script text, added as it stands.
  ModuleBuilder& rc(const std::string& text);
  // A file beside the script, for statements added with rc() that name it.
  ModuleBuilder& file(const std::string& name, std::vector<uint8_t> bytes);

  // An .ico file: windres makes one RT_GROUP_ICON named name and one RT_ICON per image.
  ModuleBuilder& iconFile(const ResourceName& name, std::vector<uint8_t> ico,
                          std::optional<uint16_t> language = std::nullopt);
  // A .cur file: windres makes one RT_GROUP_CURSOR named name and one RT_CURSOR per image,
  // each image behind the hotspot its directory entry gives.
  ModuleBuilder& cursorFile(const ResourceName& name, std::vector<uint8_t> cur);
  // An animated cursor file (.ani): windres stores it whole as RT_ANICURSOR, or, with icon,
  // as RT_ANIICON.
  ModuleBuilder& aniCursorFile(const ResourceName& name, std::vector<uint8_t> ani, bool icon = false);
  // A .bmp file: windres stores it as RT_BITMAP without its 14-byte file header.
  ModuleBuilder& bitmapFile(const ResourceName& name, std::vector<uint8_t> bmp,
                            std::optional<uint16_t> language = std::nullopt);
  // A resource of any numbered type, stored byte for byte.
  ModuleBuilder& raw(uint16_t type, const ResourceName& name, std::vector<uint8_t> bytes,
                     std::optional<uint16_t> language = std::nullopt);
  // Shorthands for raw(): an RT_ICON image, an RT_GROUP_ICON directory, a packed RT_BITMAP.
  ModuleBuilder& iconImage(uint16_t number, std::vector<uint8_t> image);
  ModuleBuilder& iconGroup(const ResourceName& name, const std::vector<GroupIconEntry>& entries);
  ModuleBuilder& packedBitmap(const ResourceName& name, std::vector<uint8_t> packed);

  // The resource script as it will be compiled.
  const std::string& script() const { return script_; }

  // Writes everything into dir, runs the tools and returns the module's path. A module with
  // no resources at all is linked from an empty object. Throws std::runtime_error with the
  // tools' output when they fail.
  std::string build(const TempDir& dir, const std::string& fileName = "module.dll") const;
  // The same script compiled into a resource file (.res) only, left unlinked.
  std::string buildResourceFile(const TempDir& dir, const std::string& fileName = "resources.res") const;

 private:
  ModuleBuilder& statement(const ResourceName& name, const std::string& type, std::vector<uint8_t> bytes,
                           std::optional<uint16_t> language);

  ModuleArch arch_;
  std::string script_;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files_;
  bool hasResources_ = false;
};

// The module built from an .rc script alone (for tests that write the script themselves).
std::string buildModuleFromScript(const TempDir& dir, const std::string& script,
                                  ModuleArch arch = ModuleArch::x86,
                                  const std::string& fileName = "module.dll");

}  // namespace glyph::test
