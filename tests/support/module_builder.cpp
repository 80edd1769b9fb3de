/*
 * Collects a resource script and the files it names in memory, then has the mingw-w64 tools turn
 * them into a module or a .res file. The typed methods end in statement(), which stores the bytes
 * under a generated name and appends the script lines that refer to it. Disk and tools are
 * untouched until build() or buildResourceFile(), which leave the builder unchanged, so one
 * builder can produce several outputs. Each tool runs through run(), which turns a failure into an
 * exception carrying the tool's output.
 */
#include "support/module_builder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/byte_builder.h"

namespace glyph::test {
namespace {

std::string toolPrefix(ModuleArch arch) {
  return arch == ModuleArch::x86 ? "i686-w64-mingw32-" : "x86_64-w64-mingw32-";
}

// Between single quotes the shell treats nothing as special but the quote itself, which is
// therefore closed, escaped and reopened: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// A string literal of the resource script.
std::string rcQuote(const std::string& text) {
  std::string out = "\"";
  // The script language writes a quote inside a literal as two: a"b becomes "a""b".
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A number is written bare so that it stays a numeric id; text is quoted, so a space cannot split
// it.
std::string rcName(const ResourceName& name) {
  return name.isNumber() ? std::to_string(name.number()) : rcQuote(name.text());
}

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One check covers both steps, since a stream that failed to open also fails the write.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Runs a command in folder; the files that scripts name are found relative to it.
void run(const std::filesystem::path& folder, const std::string& command) {
  const std::string log = (folder / "tools.log").string();
  // The cd happens in the shell that std::system starts, so the test's own working directory stays
  // put. Each command overwrites the log, which thus holds the output of the latest tool alone;
  // 2>&1 must follow the file redirection for error messages to land there too.
  const std::string full = "cd " + shellQuote(folder.string()) + " && " + command + " > " + shellQuote(log) +
                           " 2>&1";
  if (std::system(full.c_str()) != 0) {
    const std::vector<unsigned char> output = readFile(log);
    throw std::runtime_error("module build failed: " + command + "\n" +
                             std::string(output.begin(), output.end()));
  }
}

// Each build gets its own folder of parts, so one TempDir can hold several modules.
std::filesystem::path writeParts(const TempDir& dir, const std::string& fileName,
                                 const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
  namespace fs = std::filesystem;
  // Building the same fileName again in the same TempDir reuses this folder and overwrites files
  // of the same name.
  const fs::path parts = dir.path() / (fileName + ".parts");
  fs::create_directories(parts);
  for (const auto& [name, bytes] : files) {
    const fs::path target = parts / name;
    // A name may contain folders, such as "icons/a.ico", so they are created first.
    fs::create_directories(target.parent_path());
    writeBytes(target, bytes);
  }
  return parts;
}

}  // namespace

GroupIconEntry groupEntry(uint8_t width, uint8_t height, uint16_t bitCount, uint32_t bytesInRes,
                          uint16_t iconId) {
  GroupIconEntry e;
  e.width = width;
  e.height = height;
  e.bitCount = bitCount;
  e.bytesInRes = bytesInRes;
  e.iconId = iconId;
  return e;
}

// Entries take 14 bytes here, not the 16 of an .ico file, because they end in a 2-byte icon id in
// place of a 4-byte offset. One entry gives 6 + 14 = 20 bytes.
std::vector<uint8_t> groupIconDirectory(const std::vector<GroupIconEntry>& entries) {
  std::vector<uint8_t> out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<uint32_t>(entries.size()));
  for (const GroupIconEntry& e : entries) {
    out.insert(out.end(), {e.width, e.height, e.colorCount, e.reserved});
    put16(out, e.planes);
    put16(out, e.bitCount);
    put32(out, e.bytesInRes);
    put16(out, e.iconId);
  }
  return out;
}

ModuleBuilder& ModuleBuilder::rc(const std::string& text) {
  script_ += text;
  // The closing newline keeps the next LANGUAGE line from running into this text.
  if (!text.empty() && text.back() != '\n') script_ += '\n';
  hasResources_ = true;
  return *this;
}

ModuleBuilder& ModuleBuilder::file(const std::string& name, std::vector<uint8_t> bytes) {
  // hasResources_ stays as it is: a file becomes a resource only through a statement that names
  // it.
  files_.emplace_back(name, std::move(bytes));
  return *this;
}

ModuleBuilder& ModuleBuilder::statement(const ResourceName& name, const std::string& type,
                                        std::vector<uint8_t> bytes, std::optional<uint16_t> language) {
  // Numbered by the files held so far, those from file() included, so generated names never
  // repeat. Names given to file() should not take this form, or one file would overwrite the
  // other.
  const std::string fileName = "res" + std::to_string(files_.size()) + ".bin";
  const uint16_t lang = language.value_or(kLangEnglishUs);
  // A LANGUAGE line before every statement also keeps two string literals from ever
  // standing next to each other, which the script language would join into one.
  script_ += "LANGUAGE " + std::to_string(lang & 0x3FF) + ", " + std::to_string(lang >> 10) + "\n";
  script_ += rcName(name) + " " + type + " " + rcQuote(fileName) + "\n";
  files_.emplace_back(fileName, std::move(bytes));
  hasResources_ = true;
  return *this;
}

ModuleBuilder& ModuleBuilder::iconFile(const ResourceName& name, std::vector<uint8_t> ico,
                                       std::optional<uint16_t> language) {
  return statement(name, "ICON", std::move(ico), language);
}

ModuleBuilder& ModuleBuilder::cursorFile(const ResourceName& name, std::vector<uint8_t> cur) {
  return statement(name, "CURSOR", std::move(cur), std::nullopt);
}

ModuleBuilder& ModuleBuilder::aniCursorFile(const ResourceName& name, std::vector<uint8_t> ani, bool icon) {
  return statement(name, icon ? "ANIICON" : "ANICURSOR", std::move(ani), std::nullopt);
}

ModuleBuilder& ModuleBuilder::bitmapFile(const ResourceName& name, std::vector<uint8_t> bmp,
                                         std::optional<uint16_t> language) {
  return statement(name, "BITMAP", std::move(bmp), language);
}

ModuleBuilder& ModuleBuilder::raw(uint16_t type, const ResourceName& name, std::vector<uint8_t> bytes,
                                  std::optional<uint16_t> language) {
  // The type goes in as a decimal number instead of a keyword. As a first call, iconImage(40,
  // bytes) arrives here with type 3 and writes the statement 40 3 "res0.bin".
  return statement(name, std::to_string(type), std::move(bytes), language);
}

ModuleBuilder& ModuleBuilder::iconImage(uint16_t number, std::vector<uint8_t> image) {
  return raw(3, ResourceName::Number(number), std::move(image));
}

ModuleBuilder& ModuleBuilder::iconGroup(const ResourceName& name,
                                        const std::vector<GroupIconEntry>& entries) {
  // The icon ids are not compared with the iconImage() calls, so a group can name an icon that the
  // module lacks.
  return raw(14, name, groupIconDirectory(entries));
}

ModuleBuilder& ModuleBuilder::packedBitmap(const ResourceName& name, std::vector<uint8_t> packed) {
  return raw(2, name, std::move(packed));
}

std::string ModuleBuilder::build(const TempDir& dir, const std::string& fileName) const {
  namespace fs = std::filesystem;
  const fs::path parts = writeParts(dir, fileName, files_);
  const std::string tools = toolPrefix(arch_);
  if (hasResources_) {
    writeBytes(parts / "resources.rc", std::vector<uint8_t>(script_.begin(), script_.end()));
    // No C preprocessor is installed for the cross tools, so none is run: scripts here use
    // no #include or #define.
    run(parts, tools + "windres --preprocessor=cat resources.rc -O coff -o resources.o");
  } else {
    // ld needs an input object, and assembling an empty source gives one. It has the same name as
    // the windres output, so both branches share the link step.
    writeBytes(parts / "empty.s", {});
    run(parts, tools + "as empty.s -o resources.o");
  }
  // Made absolute because ld runs inside the parts folder, where a relative path would lead
  // elsewhere.
  const std::string output = fs::absolute(dir.file(fileName)).string();
  // -shared makes a DLL, and -e 0 gives it no entry point, as there is no code to start.
  run(parts, tools + "ld -shared -e 0 -o " + shellQuote(output) + " resources.o");
  return output;
}

std::string ModuleBuilder::buildResourceFile(const TempDir& dir, const std::string& fileName) const {
  namespace fs = std::filesystem;
  const fs::path parts = writeParts(dir, fileName, files_);
  // Unlike build(), this does not look at hasResources_: an empty script goes to windres too.
  writeBytes(parts / "resources.rc", std::vector<uint8_t>(script_.begin(), script_.end()));
  const std::string output = fs::absolute(dir.file(fileName)).string();
  run(parts, toolPrefix(arch_) + "windres --preprocessor=cat resources.rc -O res -o " + shellQuote(output));
  return output;
}

std::string buildModuleFromScript(const TempDir& dir, const std::string& script, ModuleArch arch,
                                  const std::string& fileName) {
  // No files are added, so the script must hold its data inline or name files that can be reached
  // from the parts folder.
  return ModuleBuilder(arch).rc(script).build(dir, fileName);
}

}  // namespace glyph::test
