#include "formats/modules/module_format.h"

#include <string>

#include "formats/bytes/byte_reader.h"
#include "formats/modules/ne_format.h"
#include "formats/modules/pe_format.h"
#include "formats/modules/res_format.h"
#include "formats/modules/res_resources.h"

namespace glyph {
namespace {

// Linear-executable modules (virtual device drivers, 32-bit OS/2) carry a Windows-era
// header, but not one that holds icons in a form read here.
constexpr uint16_t kLeSignature = 0x454C;  // "LE"
constexpr uint16_t kLxSignature = 0x584C;  // "LX"

}  // namespace

Result<ModuleFormat> detectModuleFormat(ByteView file, ExpectedModule expected) {
  if (res::beginsWithEmptyEntry(file)) return ModuleFormat::Res;
  if (file.size() < 2 || loadU16le(file.data()) != pe::kDosSignature) {
    if (expected != ExpectedModule::ResourceFile) return Error{ErrorCode::Malformed, kNotAModule};
    if (res::beginsAs16BitResourceFile(file)) return Error{ErrorCode::Unsupported, k16BitResourceFile};
    return Error{ErrorCode::Malformed, kNotAResourceFile};
  }
  ByteReader reader(file);
  auto dos = pe::parseDosHeader(reader);
  if (!dos) return Error{ErrorCode::Truncated, kDosProgram};
  if (dos->e_lfanew > file.size()) return Error{ErrorCode::OutOfRange, kDosProgram};

  const ByteView header = file.clamp(dos->e_lfanew, 4);
  const uint16_t word = header.size() >= 2 ? loadU16le(header.data()) : 0;
  if (word == ne::kNeSignature) return ModuleFormat::Ne;
  if (header.size() == 4 && loadU32le(header.data()) == pe::kNtSignature) return ModuleFormat::Pe;
  if (word == kLeSignature || word == kLxSignature) {
    return Error{ErrorCode::Unsupported, std::string(kNotAModule) + " (a linear-executable module)"};
  }
  // Fewer than four bytes behind e_lfanew: a PE signature would have run past the end.
  if (header.size() < 4) return Error{ErrorCode::Truncated, kDosProgram};
  return Error{ErrorCode::Malformed, kDosProgram};
}

}  // namespace glyph
