// 16-bit NE modules built in memory: their resource table gives the same records as a PE
// module's directory, and a hostile table is refused cleanly, a broken resource alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/modules/ne_resources.h"
#include "win32/modules/module.h"
#include "win32/win_types.h"
#include "support/module_fixture.h"
#include "support/ne_builder.h"

namespace glyph::test {
namespace {


std::vector<uint8_t> filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }
ByteView view(const std::vector<uint8_t>& data) { return ByteView(data.data(), data.size()); }
// A resource's bytes as the table hands them out: padded with zeros to the alignment.
std::vector<uint8_t> padded(std::vector<uint8_t> data, uint16_t shift) {
  const size_t unit = size_t{1} << shift;
  data.resize((data.size() + unit - 1) / unit * unit, 0);
  return data;
}

// Numbers and texts, two types interleaved, a text-named type, sizes that are not multiples
// of the alignment.
std::vector<NeResource> sample() {
  return {{RT_ICON, uint16_t{1}, filled(20, 0x11)},
          {RT_BITMAP, std::string("LOGO"), filled(33, 0x22)},
          {RT_ICON, std::string("MAIN"), filled(16, 0x33)},
          {std::string("CUSTOM"), uint16_t{5}, filled(4, 0x44)},
          {RT_BITMAP, uint16_t{7}, filled(1, 0x55)}};
}

Result<Module> open(const std::vector<uint8_t>& file) { return Module::fromBytes(view(file)); }

using NeModuleTest = ModuleTest;

TEST_F(NeModuleTest, RecordsComeInTableOrderWithPaddedLengthsAndNoLanguage) {
  const auto file = buildNe(sample());
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), RT_ICON), (std::vector<std::string>{"#1", "MAIN"}));
  EXPECT_EQ(namesOf(module.get(), RT_BITMAP), (std::vector<std::string>{"LOGO", "#7"}));
  EXPECT_TRUE(namesOf(module.get(), 5).empty());  // a type named by text is not read
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("main"), RT_ICON), padded(filled(16, 0x33), 4));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), RT_ICON), padded(filled(20, 0x11), 4));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("LOGO"), RT_BITMAP), padded(filled(33, 0x22), 4));
  HRSRC found = FindResourceA(module.get(), ResourceName::Number(7), RT_BITMAP);
  EXPECT_EQ(SizeofResource(module.get(), found), 16u);
  EXPECT_EQ(ResourceLanguage(module.get(), found), 0u);
  auto loaded = open(file);
  ASSERT_TRUE(loaded.ok()) << loaded.error().message;
  EXPECT_EQ(loaded->format(), ModuleFormat::Ne);
  EXPECT_EQ(loaded->resources().types(), (std::vector<uint16_t>{RT_ICON, RT_BITMAP}));
}

TEST_F(NeModuleTest, EveryAlignmentShiftAddressesItsOwnUnits) {
  for (const uint16_t shift : std::vector<uint16_t>{0, 1, 4, 9, 12, 15}) {
    SCOPED_TRACE("shift " + std::to_string(shift));
    const auto file = buildNe(sample(), NeOptions{shift});
    auto module = open(file);
    ASSERT_TRUE(module.ok()) << module.error().message;
    const ResourceRecord* logo = module->resources().find(RT_BITMAP, ResourceName::Text("LOGO"));
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->readable);
    const auto bytes = padded(filled(33, 0x22), shift);
    EXPECT_EQ(std::vector<uint8_t>(logo->payload.data(), logo->payload.data() + logo->payload.size()), bytes);
  }
}

TEST_F(NeModuleTest, AFileWithoutResourcesLoadsEmpty) {
  auto module = open(buildNe({}));
  ASSERT_TRUE(module.ok()) << module.error().message;
  EXPECT_EQ(module->resources().size(), 0u);
  auto noTable = buildNe(sample());
  put16(noTable, 0x40 + ne_field::kRsrcTab, 0);
  module = open(noTable);
  ASSERT_TRUE(module.ok()) << module.error().message;
  EXPECT_EQ(module->resources().size(), 0u);
}

// The last resource's padding need not be in the file: up to one unit short is read; a
// resource that starts or ends further out is listed but cannot be loaded.
TEST_F(NeModuleTest, PayloadBoundaries) {
  NeLayout layout;
  const auto file = buildNe({{RT_ICON, uint16_t{1}, filled(20, 0x11)},
                             {RT_ICON, std::string("MAIN"), filled(16, 0x33)},
                             {RT_BITMAP, uint16_t{7}, filled(1, 0x55)}},
                            NeOptions{4, false}, &layout);
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(7), RT_BITMAP), filled(1, 0x55));

  struct Case {
    uint16_t offsetUnits;
    uint16_t lengthUnits;
    bool readable;
  };
  const auto lastUnit = static_cast<uint16_t>((file.size() - 1) >> 4);
  const Case cases[] = {{lastUnit, 1, true},  // the file ends inside the only unit
                        {lastUnit, 2, false},
                        {static_cast<uint16_t>(lastUnit + 1), 0, false},
                        {0xFFFF, 0xFFFF, false}};
  for (const Case& c : cases) {
    auto broken = file;
    put16(broken, layout.nameRecords[0] + ne_field::kNameOffset, c.offsetUnits);
    put16(broken, layout.nameRecords[0] + ne_field::kNameLength, c.lengthUnits);
    ModuleHandle m(LoadLibraryFromBytes(view(broken)));
    ASSERT_TRUE(m);
    HRSRC found = FindResourceA(m.get(), ResourceName::Number(1), RT_ICON);
    ASSERT_NE(found, nullptr) << "the name stays listed";
    EXPECT_EQ(LoadResource(m.get(), found) != nullptr, c.readable) << c.offsetUnits << "+" << c.lengthUnits;
    EXPECT_EQ(bytesOf(m.get(), ResourceName::Text("MAIN"), RT_ICON), padded(filled(16, 0x33), 4));
  }
}

// A text name must lie inside the table; one that does not is lost alone.
TEST_F(NeModuleTest, NameOffsetsOutsideTheTableLoseThatResourceAlone) {
  NeLayout layout;
  const auto file = buildNe(sample(), {}, &layout);
  const auto tableSize = static_cast<uint16_t>(layout.residentNames - layout.resourceTable);
  for (uint16_t offset : {tableSize, static_cast<uint16_t>(tableSize - 1), uint16_t{0x7FFF}}) {
    auto broken = file;
    // The last byte of the table is the names' closing 0, read as a length of 0: the empty
    // name. Anything from the table's end on is outside.
    put16(broken, layout.nameRecords[2] + ne_field::kNameId, offset);
    ModuleHandle module(LoadLibraryFromBytes(view(broken)));
    ASSERT_TRUE(module) << offset;
    const std::vector<std::string> inside = {"#1", ""};
    const std::vector<std::string> outside = {"#1"};
    EXPECT_EQ(namesOf(module.get(), RT_ICON), offset < tableSize ? inside : outside) << offset;
    EXPECT_EQ(namesOf(module.get(), RT_BITMAP), (std::vector<std::string>{"LOGO", "#7"}));
  }
  // A length that runs past the end of the table.
  auto longName = file;
  longName.at(layout.nameStrings[2]) = 0xFF;
  ModuleHandle module(LoadLibraryFromBytes(view(longName)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), RT_ICON), (std::vector<std::string>{"#1"}));
}

TEST_F(NeModuleTest, NamesKeepTheirBytesAsText) {
  const auto file = buildNe({{RT_ICON, std::string("\xC4RGER"), filled(8, 1)},
                             {RT_ICON, std::string("ICON"), filled(8, 2)},
                             {RT_ICON, std::string("icon"), filled(8, 3)}});
  ModuleHandle module(LoadLibraryFromBytes(view(file)));
  ASSERT_TRUE(module);
  // Bytes above 127 are Latin-1 characters; a name that comes again is listed once, the first.
  EXPECT_EQ(namesOf(module.get(), RT_ICON), (std::vector<std::string>{"\xC3\x84RGER", "ICON"}));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("icon"), RT_ICON), padded(filled(8, 2), 4));
}

// Broken headers, and tables broken before their first record: each refuses the whole module
// with the structure's reason.
TEST_F(NeModuleTest, HostileHeadersAreRefused) {
  NeLayout layout;
  const auto file = buildNe(sample(), {}, &layout);
  const size_t ne = layout.neHeader;
  const auto tableAt = static_cast<uint32_t>(layout.resourceTable - ne);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ErrorCode code;
  };
  auto with16 = [&](size_t offset, uint32_t value) {
    auto broken = file;
    put16(broken, offset, value);
    return broken;
  };
  auto cut = [&](size_t size) {
    return std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
  };
  const Case cases[] = {
      {"NE header cut short", cut(ne + 40), ErrorCode::Truncated},
      {"table cut inside the first type record", cut(layout.typeRecords[0] + 3), ErrorCode::Truncated},
      {"table cut inside the first name record", cut(layout.nameRecords[0] + 5), ErrorCode::Malformed},
      {"table cut after its shift", cut(layout.typeRecords[0]), ErrorCode::Truncated},
      {"resident names cut the table before its first record",
       with16(ne + ne_field::kResTab, static_cast<uint32_t>(layout.typeRecords[0] + 4 - ne)),
       ErrorCode::Truncated},
      {"table past the end of the file", with16(ne + ne_field::kRsrcTab, 0xFFF0), ErrorCode::OutOfRange},
      {"table right at the end of the file",
       with16(ne + ne_field::kRsrcTab, static_cast<uint32_t>(file.size() - ne)), ErrorCode::OutOfRange},
      {"table with no room for its shift", with16(ne + ne_field::kResTab, tableAt + 1), ErrorCode::Truncated},
      {"shift 16", with16(layout.resourceTable, 16), ErrorCode::Malformed},
      {"shift 0xFFFF", with16(layout.resourceTable, 0xFFFF), ErrorCode::Malformed},
      {"count beyond the table", with16(layout.typeRecords[0] + ne_field::kTypeCount, 0xFFFF),
       ErrorCode::Malformed},
      {"count one record beyond the table",
       with16(layout.typeRecords[0] + ne_field::kTypeCount,
              static_cast<uint32_t>((layout.residentNames - layout.typeRecords[0] - 8) / 12 + 1)),
       ErrorCode::Malformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto module = open(c.bytes);
    ASSERT_FALSE(module.ok());
    EXPECT_EQ(module.error().code, c.code) << module.error().message;
    EXPECT_EQ(LoadLibraryFromBytes(view(c.bytes)), nullptr);
  }
}

// A table broken after its first records ends there: the records before the damage are kept,
// and the reason is among the problems, as the walk stopped.
TEST_F(NeModuleTest, DamageAfterTheFirstRecordsEndsTheTableThere) {
  NeLayout layout;
  const auto file = buildNe(sample(), {}, &layout);
  const size_t ne = layout.neHeader;
  auto with16 = [&](size_t offset, uint32_t value) {
    auto broken = file;
    put16(broken, offset, value);
    return broken;
  };
  auto cut = [&](size_t size) {
    return std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> kept;  // type:name in table order
    std::string reason;
  };
  const Case cases[] = {
      {"count beyond the table in the last type",
       with16(layout.typeRecords[2] + ne_field::kTypeCount, 0x7FFF),
       {"3:#1", "3:MAIN", "2:LOGO", "2:#7"},
       "type record claims 32767 resources, more than the table holds"},
      {"count one record beyond the table",
       with16(layout.typeRecords[1] + ne_field::kTypeCount,
              static_cast<uint32_t>((layout.residentNames - layout.typeRecords[1] - 8) / 12 + 1)),
       {"3:#1", "3:MAIN"},
       "more than the table holds"},
      {"resident names cut the table before its type 0",
       with16(ne + ne_field::kResTab, static_cast<uint32_t>(layout.terminator - ne)),
       {"3:#1", "2:#7"},
       "the table ends without its closing type 0"},
      {"file cut inside a type record",
       cut(layout.typeRecords[1] + 3),
       {"3:#1"},
       "type record runs past the end of the table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto module = open(c.bytes);
    ASSERT_TRUE(module.ok()) << module.error().message;
    const ResourceTable& table = module->resources();
    std::vector<std::string> kept;
    for (size_t i = 0; i < table.size(); ++i) {
      const ResourceRecord& r = table.record(static_cast<uint32_t>(i));
      kept.push_back(std::to_string(r.type) + ":" + r.name.describe());
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(table.walkStopped());
    ASSERT_FALSE(table.problems().empty());
    EXPECT_NE(table.problems().back().message.find(c.reason), std::string::npos)
        << table.problems().back().message;
  }
}

// Where the resident names stand before the resource table, the file bounds the table.
TEST_F(NeModuleTest, ATableBeforeItsResidentNamesIsBoundedByTheFile) {
  NeLayout layout;
  auto file = buildNe(sample(), {}, &layout);
  put16(file, layout.neHeader + ne_field::kResTab, 0);
  auto module = open(file);
  ASSERT_TRUE(module.ok()) << module.error().message;
  EXPECT_EQ(module->resources().size(), 4u);
}

// Cutting the file anywhere never crashes or reads outside it; wherever the first type's
// records are whole, the module loads, and stops early where the table is not.
TEST_F(NeModuleTest, EveryCutIsRefusedOrReadWithinTheFile) {
  NeLayout layout;
  const auto file = buildNe(sample(), {}, &layout);
  for (size_t size = 0; size <= file.size(); ++size) {
    const std::vector<uint8_t> shorter(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    auto module = open(shorter);
    EXPECT_EQ(module.ok(), size >= layout.typeRecords[1]) << "cut at " << size;
    if (!module.ok()) continue;
    EXPECT_EQ(module->resources().walkStopped(), size < layout.terminator + 2) << "cut at " << size;
    for (size_t i = 0; i < module->resources().size(); ++i) {
      const ResourceRecord& r = module->resources().record(static_cast<uint32_t>(i));
      if (!r.readable) continue;
      EXPECT_TRUE(view(shorter).contains(static_cast<uint64_t>(r.payload.data() - shorter.data()),
                                         r.payload.size()));
    }
  }
}

// What a user is told about a file that is no Windows module.
TEST_F(NeModuleTest, ReasonsNameWhatTheFileIs) {
  const auto ne = buildNe(sample());
  auto dosOnly = ne;
  put32(dosOnly, 0x3C, 0);  // e_lfanew of a DOS program: its own header again
  auto pastEnd = ne;
  put32(pastEnd, 0x3C, 0xFFFFFF00u);
  auto linear = ne;
  put16(linear, 0x40, 0x454C);  // "LE"
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  const Case cases[] = {{"empty", {}, "not a PE or NE module"},
                        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PE or NE module"},
                        {"MZ alone", {'M', 'Z'}, "a DOS program without a Windows header"},
                        {"DOS program", dosOnly, "a DOS program without a Windows header"},
                        {"e_lfanew past the end", pastEnd, "a DOS program without a Windows header"},
                        {"linear executable", linear, "not a PE or NE module (a linear-executable module)"}};
  for (const Case& c : cases) {
    auto module = open(c.bytes);
    ASSERT_FALSE(module.ok()) << c.what;
    EXPECT_EQ(module.error().message, c.message) << c.what;
  }
}

TEST_F(NeModuleTest, TheReaderAloneGivesRecordsInTableOrder) {
  const auto file = buildNe(sample());
  auto records = readNeResources(view(file));
  ASSERT_TRUE(records.ok()) << records.error().message;
  std::vector<std::string> order;
  for (const ResourceRecord& r : records->records)
    order.push_back(std::to_string(r.type) + ":" + r.name.describe());
  EXPECT_EQ(order, (std::vector<std::string>{"3:#1", "3:MAIN", "2:LOGO", "2:#7"}));
  // A PE file is not read as NE.
  EXPECT_FALSE(readNeResources(ByteView()).ok());
}

}  // namespace
}  // namespace glyph::test
