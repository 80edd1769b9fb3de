// Modules built in memory and then broken one field at a time: broken headers refuse the
// module, a broken resource fails alone and the rest of the tree is kept.
#include <gtest/gtest.h>

#include <chrono>

#include "win32/modules/module.h"
#include "formats/modules/utf16.h"
#include "win32/win_types.h"
#include "support/module_fixture.h"
#include "support/pe_builder.h"

namespace glyph::test {
namespace {

constexpr uint16_t kRcData = 10;
constexpr uint32_t kHighBit = 0x80000000u;

std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }
std::vector<uint8_t> filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }
ByteView view(const std::vector<uint8_t>& data) { return ByteView(data.data(), data.size()); }

// Three resources in two types; payload sizes are multiples of 8 so every offset is too.
std::vector<PeResource> sample() {
  return {{RT_ICON, uint16_t{1}, 0, filled(16, 0x11)},
          {RT_ICON, u"Named", 0, filled(8, 0x22)},
          {RT_BITMAP, uint16_t{7}, 0, filled(24, 0x33)}};
}

Result<Module> open(const std::vector<uint8_t>& file) { return Module::fromBytes(view(file)); }

bool readable(const Module& module, uint16_t type, const ResourceName& name) {
  const ResourceRecord* r = module.resources().find(type, name);
  return r != nullptr && r->readable;
}

bool noted(const Module& module, ErrorCode code) {
  for (const Error& e : module.resources().problems()) {
    if (e.code == code) return true;
  }
  return false;
}

class HostileModuleTest : public ModuleTest, public testing::WithParamInterface<bool> {
 protected:
  PeOptions options() const {
    PeOptions o;
    o.is64 = GetParam();
    return o;
  }
  std::vector<uint8_t> build(const std::vector<PeResource>& resources = sample()) {
    return buildPe(resources, options(), &layout_);
  }
  PeLayout layout_;
};

TEST_P(HostileModuleTest, SoundModuleLoadsThroughTheHandleServices) {
  const auto file = build();
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), RT_ICON), (std::vector<std::string>{"#1", "Named"}));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("NAMED"), RT_ICON), filled(8, 0x22));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(7), RT_BITMAP), filled(24, 0x33));
  EXPECT_EQ(open(file)->image().is64(), GetParam());
}

// Cutting the file anywhere inside the headers refuses it; the error says which structure.
TEST_P(HostileModuleTest, TruncatedHeadersAreRefused) {
  const auto file = build();
  const size_t cuts[] = {0,
                         1,
                         2,
                         63,
                         64,
                         layout_.peHeader + 3,
                         layout_.fileHeader + 19,
                         layout_.optionalHeader + 1,
                         layout_.sectionTable - 1,
                         layout_.sectionTable + 39};
  for (size_t cut : cuts) {
    const std::vector<uint8_t> shorter(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
    auto module = open(shorter);
    EXPECT_FALSE(module.ok()) << "cut at " << cut;
    EXPECT_EQ(LoadLibraryFromBytes(view(shorter)), nullptr) << "cut at " << cut;
  }
  // The section table ending exactly at the end of the file is whole.
  const std::vector<uint8_t> headersOnly(file.begin(),
                                         file.begin() +
                                             static_cast<std::ptrdiff_t>(layout_.sectionTable + 40));
  auto module = open(headersOnly);
  ASSERT_TRUE(module.ok()) << module.error().message;
  EXPECT_EQ(module->resources().size(), 0u);  // the section's data is not in the file
}

TEST_P(HostileModuleTest, NtHeaderOffsetBoundaries) {
  const auto file = build();
  const uint32_t size = static_cast<uint32_t>(file.size());
  struct Case {
    uint32_t lfanew;
    bool ok;
    ErrorCode code;
  };
  const Case cases[] = {{0x80, true, {}},
                        {size - 4, false, ErrorCode::Malformed},  // a signature fits, but not "PE\0\0"
                        {size - 3, false, ErrorCode::Truncated},  // the signature runs past the end
                        {size, false, ErrorCode::Truncated},
                        {size + 1, false, ErrorCode::OutOfRange},  // past the end
                        {0xFFFFFFFCu, false, ErrorCode::OutOfRange},
                        {0xFFFFFFFFu, false, ErrorCode::OutOfRange}};
  for (const Case& c : cases) {
    auto broken = file;
    put32(broken, 0x3C, c.lfanew);
    auto module = open(broken);
    ASSERT_EQ(module.ok(), c.ok) << "e_lfanew " << c.lfanew;
    if (!c.ok) {
      EXPECT_EQ(module.error().code, c.code) << module.error().message;
    }
  }
}

TEST_P(HostileModuleTest, WrongSignaturesAndMagicAreRefused) {
  const auto file = build();
  struct Case {
    size_t offset;
    uint16_t value;
    ErrorCode code;
  };
  const Case cases[] = {{0, 0x5A4E, ErrorCode::Malformed},                        // no MZ
                        {layout_.peHeader, 0x4551, ErrorCode::Malformed},         // no PE\0\0
                        {layout_.optionalHeader, 0x107, ErrorCode::Unsupported},  // ROM image
                        {layout_.optionalHeader, 0x10A, ErrorCode::Unsupported},
                        {layout_.optionalHeader, 0x000, ErrorCode::Unsupported}};
  for (const Case& c : cases) {
    auto broken = file;
    put16(broken, c.offset, c.value);
    auto module = open(broken);
    ASSERT_FALSE(module.ok());
    EXPECT_EQ(module.error().code, c.code) << module.error().message;
  }
  // The magic decides the layout: a PE32 header read as PE32+ finds no sound directory.
  auto swapped = file;
  put16(swapped, layout_.optionalHeader, GetParam() ? 0x10B : 0x20B);
  auto module = open(swapped);
  ASSERT_TRUE(module.ok());  // the headers themselves still fit
}

// SizeOfOptionalHeader only places the section table: the header is read by its magic, at
// the size the magic gives, as the loader reads it. A table declared past the file refuses it.
TEST_P(HostileModuleTest, OptionalHeaderSizeOnlyPlacesTheSectionTable) {
  const auto file = build();
  const size_t sizeField = layout_.fileHeader + 16;
  auto tooLarge = file;
  put16(tooLarge, sizeField, 0xFFFF);
  auto refused = open(tooLarge);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().code, ErrorCode::OutOfRange);
  EXPECT_NE(refused.error().message.find("section table"), std::string::npos) << refused.error().message;

  // A table over the header's own fixed fields (NumberOfRvaAndSizes among them), before the
  // resource entry of the data directory: every resource is found.
  PeOptions o = options();
  o.sizeOfOptionalHeader = 72;
  PeLayout layout;
  const auto overlapping = buildPe(sample(), o, &layout);
  ASSERT_LE(layout.sectionTable + 40, layout.resourceDirectoryEntry);
  auto module = open(overlapping);
  ASSERT_TRUE(module.ok()) << module.error().message;
  EXPECT_EQ(module->image().resourceRva(), layout.resourceRva);
  EXPECT_TRUE(readable(*module, RT_ICON, ResourceName::Text("Named")));
  EXPECT_TRUE(readable(*module, RT_BITMAP, ResourceName::Number(7)));

  // Smaller than the magic, with no section table at all: the module loads, and its resource
  // address, read from the header, lies in no section.
  for (uint16_t declared : {uint16_t{0}, uint16_t{1}}) {
    auto tiny = file;
    put16(tiny, sizeField, declared);
    put16(tiny, layout_.fileHeader + 2, 0);
    auto loaded = open(tiny);
    ASSERT_TRUE(loaded.ok()) << declared << ": " << loaded.error().message;
    EXPECT_EQ(loaded->image().resourceRva(), layout_.resourceRva);
    EXPECT_EQ(loaded->resources().size(), 0u);
    EXPECT_TRUE(noted(*loaded, ErrorCode::OutOfRange));
  }
}

// With SizeOfOptionalHeader 0 and no sections, the file may end inside the optional header:
// it must hold the magic and the fixed fields up to NumberOfRvaAndSizes; the data directory
// has as many entries as the file has room for.
TEST_P(HostileModuleTest, OptionalHeaderCutByTheEndOfTheFile) {
  auto file = build();
  put16(file, layout_.fileHeader + 16, 0);
  put16(file, layout_.fileHeader + 2, 0);
  const size_t countAt = layout_.optionalHeader + (GetParam() ? 108 : 92);
  const std::string at = hexOffset(layout_.optionalHeader);
  const std::string fixed = std::to_string(countAt + 3 - layout_.optionalHeader);
  struct Case {
    size_t end;
    bool ok;
    std::string message;
    bool resourceEntry;
  };
  const Case cases[] = {
      {layout_.optionalHeader + 1, false, "optional header at " + at + ": the file ends before its magic",
       false},
      {countAt + 3, false,
       "optional header at " + at + ": the file ends " + fixed +
           " bytes into it, before the end of NumberOfRvaAndSizes",
       false},
      {countAt + 4, true, "", false},                         // no room for a data directory
      {layout_.resourceDirectoryEntry + 7, true, "", false},  // the resource entry cut short
      {layout_.resourceDirectoryEntry + 8, true, "", true},   // ... and whole
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.end));
    auto module = open(cut);
    ASSERT_EQ(module.ok(), c.ok) << c.end;
    if (!c.ok) {
      EXPECT_EQ(module.error().code, ErrorCode::Truncated);
      EXPECT_EQ(module.error().message, c.message);
    } else {
      EXPECT_EQ(module->image().resourceRva(), c.resourceEntry ? layout_.resourceRva : 0u) << c.end;
    }
  }
}

// A section is read from its PointerToRawData rounded down to 512 bytes, as the loader reads
// it, when FileAlignment is 512 or more; SizeOfRawData counts from there, cut to the file.
TEST_P(HostileModuleTest, SectionPointerIsRoundedDownToWholeSectors) {
  const auto file = build();
  const uint32_t size = get32(file, layout_.sectionTable + 16);
  ASSERT_EQ(layout_.resourceBase, 0x200u);
  ASSERT_LT(file.size(), 0x3FFu);
  struct Case {
    uint32_t pointer;
    uint32_t fileAlignment;
    uint32_t rawSize;
    bool readable;
  };
  const Case cases[] = {
      {0x200, 0x200, size, true},        // already whole sectors
      {0x3FF, 0x200, size, true},        // past the end of the file, its sector is not
      {0x201, 0x1000, size, true},       // a larger alignment still rounds to 512
      {0x201, 0x200, 0x7FFFFFFF, true},  // the bytes read stay cut to the file
      {0x201, 0x100, size, false},       // a smaller alignment takes the pointer as it is
      {0x201, 0, size, false},          {0x400, 0x200, size, false},  // a whole sector past the end: nothing
  };
  for (const Case& c : cases) {
    auto moved = file;
    put32(moved, layout_.sectionTable + 20, c.pointer);
    put32(moved, layout_.sectionTable + 16, c.rawSize);
    put32(moved, layout_.sectionTable + 8, c.rawSize);  // VirtualSize
    put32(moved, layout_.optionalHeader + 36, c.fileAlignment);
    auto module = open(moved);
    ASSERT_TRUE(module.ok()) << module.error().message;
    EXPECT_EQ(readable(*module, RT_BITMAP, ResourceName::Number(7)), c.readable) << std::hex << c.pointer;
    EXPECT_EQ(readable(*module, RT_ICON, ResourceName::Text("Named")), c.readable) << std::hex << c.pointer;
  }
}

TEST_P(HostileModuleTest, DataDirectoryCountIsClampedToTheTable) {
  struct Case {
    uint32_t declared;
    bool hasResources;
  };
  for (const Case c :
       {Case{0, false}, Case{2, false}, Case{3, true}, Case{16, true}, Case{0xFFFFFFFF, true}}) {
    PeOptions o = options();
    o.numberOfRvaAndSizes = c.declared;
    const auto file = buildPe(sample(), o);
    auto module = open(file);
    ASSERT_TRUE(module.ok()) << c.declared;
    EXPECT_EQ(readable(*module, RT_ICON, ResourceName::Number(1)), c.hasResources) << c.declared;
  }
}

TEST_P(HostileModuleTest, ResourceDirectorySizeIsNotNeeded) {
  PeOptions o = options();
  o.resourceSize = 0;
  auto module = open(buildPe(sample(), o));
  ASSERT_TRUE(module.ok());
  EXPECT_TRUE(readable(*module, RT_BITMAP, ResourceName::Number(7)));
}

TEST_P(HostileModuleTest, ResourceDataMayLieInAnotherSection) {
  PeOptions o = options();
  o.payloadsInOwnSection = true;
  PeLayout layout;
  const auto file = buildPe(sample(), o, &layout);
  ASSERT_NE(layout.payloadSectionRva, layout.resourceRva);
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), RT_ICON), filled(16, 0x11));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(7), RT_BITMAP), filled(24, 0x33));
}

TEST_P(HostileModuleTest, ResourceRvaOutsideEverySectionLeavesNoResources) {
  for (uint32_t rva : {0x10u, 0x0FFFu, 0x9000u, 0xFFFFFFFFu}) {
    auto file = build();
    put32(file, layout_.resourceDirectoryEntry, rva);
    ModuleHandle module(LoadLibraryFromBytes(view(file)));
    ASSERT_TRUE(module) << rva;  // the headers are sound
    EXPECT_FALSE(EnumResourceNamesA(module.get(), RT_ICON, [](const ResourceName&) { return true; }));
    EXPECT_TRUE(noted(*open(file), ErrorCode::OutOfRange)) << rva;
  }
}

TEST_P(HostileModuleTest, SectionCountPastTheFileIsRefused) {
  auto file = build();
  put16(file, layout_.fileHeader + 2, 0xFFFF);
  EXPECT_FALSE(open(file).ok());
  put16(file, layout_.fileHeader + 2, 0);  // no sections: nothing to find resources in
  auto module = open(file);
  ASSERT_TRUE(module.ok());
  EXPECT_EQ(module->resources().size(), 0u);
}

TEST_P(HostileModuleTest, SectionDataPastTheFileIsCutToTheFile) {
  auto file = build();
  put32(file, layout_.sectionTable + 16, 0x7FFFFFFF);  // SizeOfRawData
  put32(file, layout_.sectionTable + 8, 0x7FFFFFFF);   // VirtualSize
  auto module = open(file);
  ASSERT_TRUE(module.ok());
  EXPECT_TRUE(readable(*module, RT_BITMAP, ResourceName::Number(7)));
}

TEST_P(HostileModuleTest, DirectoryLoopsAreRefused) {
  {  // The first type points back at the root: that type fails, the bitmap type is kept.
    auto file = build();
    put32(file, layout_.root + 16 + 4, kHighBit | 0);
    auto module = open(file);
    ASSERT_TRUE(module.ok());
    EXPECT_EQ(module->resources().namesOf(RT_ICON), nullptr);
    EXPECT_TRUE(readable(*module, RT_BITMAP, ResourceName::Number(7)));
    EXPECT_TRUE(noted(*module, ErrorCode::Malformed));
  }
  {  // A name whose language directory is its own type directory.
    auto file = build();
    const size_t firstName = layout_.typeDirectories[0] + 16;
    put32(file, firstName + 4, kHighBit | treeOffset(layout_, layout_.typeDirectories[0]));
    auto module = open(file);
    ASSERT_TRUE(module.ok());
    EXPECT_FALSE(readable(*module, RT_ICON, ResourceName::Number(1)));
    EXPECT_TRUE(readable(*module, RT_ICON, ResourceName::Text("Named")));
    EXPECT_TRUE(readable(*module, RT_BITMAP, ResourceName::Number(7)));
  }
  {  // A language entry that opens a fourth level.
    auto file = build();
    const size_t firstLanguage = layout_.languageDirectories[0] + 16;
    put32(file, firstLanguage + 4, kHighBit | treeOffset(layout_, layout_.languageDirectories[1]));
    auto module = open(file);
    ASSERT_TRUE(module.ok());
    EXPECT_FALSE(readable(*module, RT_ICON, ResourceName::Number(1)));
    EXPECT_TRUE(readable(*module, RT_ICON, ResourceName::Text("Named")));
  }
}

TEST_P(HostileModuleTest, ImpossibleEntryCountsAreRefused) {
  {  // Counts in the hundred thousands in one type's directory: that type fails alone.
    auto file = build();
    put16(file, layout_.typeDirectories[0] + 12, 0xFFFF);
    put16(file, layout_.typeDirectories[0] + 14, 0xFFFF);
    auto module = open(file);
    ASSERT_TRUE(module.ok());
    EXPECT_EQ(module->resources().namesOf(RT_ICON), nullptr);
    EXPECT_TRUE(readable(*module, RT_BITMAP, ResourceName::Number(7)));
    EXPECT_TRUE(noted(*module, ErrorCode::Malformed));
  }
  {  // In the root: no resources, but the module loads.
    auto file = build();
    put16(file, layout_.root + 14, 0xFFFF);
    ModuleHandle module(LoadLibraryFromBytes(view(file)));
    ASSERT_TRUE(module);
    EXPECT_FALSE(EnumResourceNamesA(module.get(), RT_BITMAP, [](const ResourceName&) { return true; }));
  }
}

// The last language directory's entries may run exactly to the end of the section; one entry
// more is refused. (The extra entries read data bytes and fail one by one.)
TEST_P(HostileModuleTest, EntryCountBoundary) {
  const auto file = build();
  const size_t last = layout_.languageDirectories.back();
  const size_t sectionEnd = file.size();
  ASSERT_EQ((sectionEnd - last - 16) % 8, 0u);
  const auto exact = static_cast<uint16_t>((sectionEnd - last - 16) / 8);
  for (const auto& [count, accepted] :
       {std::pair{exact, true}, std::pair{static_cast<uint16_t>(exact + 1), false}}) {
    auto broken = file;
    put16(broken, last + 14, count);
    auto module = open(broken);
    ASSERT_TRUE(module.ok());
    EXPECT_EQ(readable(*module, RT_BITMAP, ResourceName::Number(7)), accepted) << count;
    EXPECT_TRUE(readable(*module, RT_ICON, ResourceName::Number(1)));
  }
}

// A data entry's bytes must lie inside its section: ending exactly at its end is accepted,
// one byte more or an address that wraps is refused, and only that resource fails. An
// address at the very end of the section lies in no section, even for 0 bytes.
TEST_P(HostileModuleTest, DataEntryBoundaries) {
  const auto file = build();
  const size_t entry = layout_.dataEntries[2];  // the bitmap, the last payload in the file
  const uint32_t rva = get32(file, entry);
  const uint32_t toEnd = static_cast<uint32_t>(file.size() - layout_.payloads[2]);
  struct Case {
    uint32_t rva;
    uint32_t size;
    bool accepted;
  };
  for (const Case c : {Case{rva, toEnd, true}, Case{rva, toEnd + 1, false}, Case{rva, 0xFFFFFFFF, false},
                       Case{0xFFFFFFF0u, 0x20, false}, Case{rva + toEnd - 1, 1, true},
                       Case{rva + toEnd, 0, false}, Case{0, 8, false}}) {
    auto broken = file;
    put32(broken, entry, c.rva);
    put32(broken, entry + 4, c.size);
    ModuleHandle module(LoadLibraryFromBytes(view(broken)));
    ASSERT_TRUE(module);
    HRSRC found = FindResourceA(module.get(), ResourceName::Number(7), RT_BITMAP);
    ASSERT_NE(found, nullptr) << "a broken resource is still listed";
    EXPECT_EQ(LoadResource(module.get(), found) != nullptr, c.accepted) << c.rva << "+" << c.size;
    EXPECT_EQ(SizeofResource(module.get(), found), c.accepted ? c.size : 0u);
    EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), RT_ICON), filled(16, 0x11));
  }
}

// The data entry itself must lie inside the resource section. The last 16 bytes of the file
// are made into a sound data entry (pointing at the icon's bytes) for the exact case.
TEST_P(HostileModuleTest, DataEntryItselfMustLieInTheSection) {
  auto file = build();
  const uint32_t sectionSize = static_cast<uint32_t>(file.size() - layout_.resourceBase);
  put32(file, file.size() - 16, get32(file, layout_.dataEntries[0]));
  put32(file, file.size() - 12, 16);
  put32(file, file.size() - 8, 0);
  put32(file, file.size() - 4, 0);
  struct Case {
    uint32_t offset;
    bool accepted;
    ErrorCode code;
  };
  const Case cases[] = {{sectionSize - 16, true, {}},
                        {sectionSize - 15, false, ErrorCode::Truncated},
                        {sectionSize, false, ErrorCode::Truncated},
                        {sectionSize + 1, false, ErrorCode::OutOfRange},
                        {0x7FFFFFFFu, false, ErrorCode::OutOfRange}};
  for (const Case& c : cases) {
    auto broken = file;
    put32(broken, layout_.languageDirectories.back() + 16 + 4, c.offset);
    auto module = open(broken);
    ASSERT_TRUE(module.ok());
    EXPECT_EQ(readable(*module, RT_BITMAP, ResourceName::Number(7)), c.accepted) << c.offset;
    if (!c.accepted) {
      ASSERT_EQ(module->resources().problems().size(), 1u);
      EXPECT_EQ(module->resources().problems()[0].code, c.code) << module->resources().problems()[0].message;
    }
    EXPECT_TRUE(readable(*module, RT_ICON, ResourceName::Number(1)));
  }
}

TEST_P(HostileModuleTest, NameStringBoundaries) {
  const auto file = build();
  const size_t name = layout_.nameStrings[1];
  ASSERT_NE(name, 0u);
  const uint32_t sectionEnd = static_cast<uint32_t>(file.size() - layout_.resourceBase);
  const uint32_t nameAt = treeOffset(layout_, name);
  const auto exactUnits = static_cast<uint16_t>((sectionEnd - nameAt - 2) / 2);
  for (const auto& [units, accepted] :
       {std::pair{exactUnits, true}, std::pair{static_cast<uint16_t>(exactUnits + 1), false},
        std::pair{uint16_t{0xFFFF}, false}}) {
    auto broken = file;
    put16(broken, name, units);
    auto module = open(broken);
    ASSERT_TRUE(module.ok());
    const auto* names = module->resources().namesOf(RT_ICON);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->size(), accepted ? 2u : 1u) << units;  // the broken name fails alone
    EXPECT_TRUE(readable(*module, RT_ICON, ResourceName::Number(1)));
  }
  auto pastEnd = file;  // the name's offset itself past the section
  put32(pastEnd, layout_.typeDirectories[0] + 16 + 8, kHighBit | sectionEnd);
  auto module = open(pastEnd);
  ASSERT_TRUE(module.ok());
  EXPECT_EQ(module->resources().namesOf(RT_ICON)->size(), 1u);
}

TEST_P(HostileModuleTest, NamesKeepTheFileOrderAndBecomeUtf8) {
  const std::u16string unpairedHigh = {u'a', char16_t{0xD800}, u'b'};
  const std::u16string unpairedLow = {char16_t{0xDC00}};
  const std::u16string highAtEnd = {u'x', char16_t{0xDBFF}};
  const std::vector<PeResource> resources = {
      {kRcData, uint16_t{5}, 0, bytes("5")},         {kRcData, u"Zed", 0, bytes("z")},
      {kRcData, uint16_t{2}, 0, bytes("2")},         {kRcData, u"\u00e9t\u00e9", 0, bytes("e")},
      {kRcData, u"\u4e2d\U0001F600", 0, bytes("c")}, {kRcData, unpairedHigh, 0, bytes("h")},
      {kRcData, unpairedLow, 0, bytes("l")},         {kRcData, highAtEnd, 0, bytes("x")},
      {u"PNG", uint16_t{1}, 0, bytes("p")},          {RT_ICON, uint16_t{1}, 0, bytes("i")}};
  const auto file = buildPe(resources, options());
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), kRcData),
            (std::vector<std::string>{"#5", "Zed", "#2", "\xC3\xA9t\xC3\xA9", "\xE4\xB8\xAD\xF0\x9F\x98\x80",
                                      "a\xEF\xBF\xBD"
                                      "b",
                                      "\xEF\xBF\xBD", "x\xEF\xBF\xBD"}));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("\xC3\xA9T\xC3\xA9"), kRcData),
            bytes("e"));  // ASCII folded only
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("zED"), kRcData), bytes("z"));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), RT_ICON), bytes("i"));  // after the text type
}

TEST_P(HostileModuleTest, LanguageChoiceAmongReadableEntries) {
  const std::vector<PeResource> resources = {
      {kRcData, uint16_t{1}, 0x0409, bytes("en1")}, {kRcData, uint16_t{1}, 0x0407, bytes("de1")},
      {kRcData, uint16_t{2}, 0x0409, bytes("en2")}, {kRcData, uint16_t{2}, 0, bytes("neutral2")},
      {kRcData, uint16_t{2}, 0x0407, bytes("de2")}, {kRcData, uint16_t{3}, 0, bytes("neutral3")},
      {kRcData, uint16_t{3}, 0x0407, bytes("de3")}};
  PeLayout layout;
  auto file = buildPe(resources, options(), &layout);
  put32(file, layout.dataEntries[5] + 4, 0x10000);  // the neutral entry of #3 cannot be read
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), kRcData), bytes("en1"));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(2), kRcData), bytes("neutral2"));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(3), kRcData), bytes("de3"));
  EXPECT_EQ(ResourceLanguage(module.get(), FindResourceA(module.get(), ResourceName::Number(3), kRcData)),
            0x0407);
}

TEST_P(HostileModuleTest, RepeatedNamesAreListedOnceAndTheFirstIsKept) {
  auto file = build({{kRcData, uint16_t{1}, 0, bytes("first")},
                     {kRcData, uint16_t{2}, 0, bytes("second")},
                     {kRcData, u"abc", 0, bytes("third")},
                     {kRcData, u"ABD", 0, bytes("fourth")}});
  const size_t names = layout_.typeDirectories[0] + 16;
  put32(file, names + 8, 1);                         // #2 becomes a second #1
  put16(file, layout_.nameStrings[3] + 2 + 4, 'C');  // "ABD" becomes "ABC"
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), kRcData), (std::vector<std::string>{"#1", "abc"}));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), kRcData), bytes("first"));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("ABC"), kRcData), bytes("third"));
}

// Every directory entry points one entry further on, so every directory overlaps the next and
// declares tens of thousands of entries. The walk stops at its byte budget instead of
// visiting billions of entries.
TEST_P(HostileModuleTest, OverlappingDirectoriesCannotMakeTheWalkExplode) {
  auto file = build({{kRcData, uint16_t{1}, 0, filled(1 << 20, 0)}});
  for (size_t at = layout_.resourceBase; at + 8 <= file.size(); at += 8) {
    put32(file, at, 1);
    put32(file, at + 4, kHighBit | static_cast<uint32_t>(at - layout_.resourceBase + 8));
  }
  auto module = open(file);
  ASSERT_TRUE(module.ok());
  EXPECT_TRUE(module->resources().walkStopped());
  EXPECT_GT(module->resources().problemCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pe, HostileModuleTest, testing::Bool(),
                         [](const auto& param) { return param.param ? "pe32plus" : "pe32"; });

TEST(Utf16Names, ConvertsAndReplacesUnpairedSurrogates) {
  struct Case {
    std::vector<uint8_t> units;
    std::string utf8;
  };
  const Case cases[] = {
      {{}, ""},
      {{'A', 0, 'b', 0}, "Ab"},
      {{0xE9, 0x00}, "\xC3\xA9"},
      {{0x2D, 0x4E}, "\xE4\xB8\xAD"},
      {{0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {{0x3D, 0xD8, 'x', 0}, "\xEF\xBF\xBDx"},
      {{0x00, 0xDE, 0x3D, 0xD8}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {{0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {{'a', 0, 'b'}, "a"},  // a trailing odd byte is no character
      {{0, 0, 'a', 0}, std::string("\0a", 2)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf16leToUtf8(view(c.units)), c.utf8);
}

}  // namespace
}  // namespace glyph::test
