// Compiled resource files built byte by byte: the order of a linked module, the choice of one
// language per name, types named by text, and every kind of damaged header.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/modules/module_format.h"
#include "formats/modules/res_resources.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "support/byte_builder.h"
#include "support/res_builder.h"

namespace glyph::test {
namespace {

// The text's characters become the resource data with no closing zero, so the payload has exactly
// the length of the string. An entry is US English (0x0409) unless a test names another language.
void putEntry(std::vector<uint8_t>& out, const ResId& type, const ResId& name, const std::string& data,
              uint16_t language = 0x0409) {
  putResEntry(out, type, name, std::vector<uint8_t>(data.begin(), data.end()), language);
}

// Each file opens with the empty entry that marks a 32-bit resource file; the tests append their
// own entries behind it.
std::vector<uint8_t> resFile() { return resFileStart(); }

// Payloads carry no closing zero, so the copy goes by size and not by a search for an end.
std::string payloadOf(const ResourceRecord& r) {
  return std::string(reinterpret_cast<const char*>(r.payload.data()), r.payload.size());
}

// The view borrows the vector's bytes, and record payloads are views too, so the vector has to
// outlive any use of a payload read from it.
ByteView viewOf(const std::vector<uint8_t>& bytes) { return ByteView(bytes.data(), bytes.size()); }

TEST(ResResources, RecordsComeInTheOrderOfTheLinkedModuleWithOneLanguageEach) {
  std::vector<uint8_t> file = resFile();
  // The entries are written out of order on purpose. The result must put types named by text
  // before numbered ones, and within a type the text names in order before the numbers in order.
  putEntry(file, RT_BITMAP, 5, "bitmap");
  putEntry(file, RT_GROUP_ICON, "B", "group B");
  putEntry(file, RT_GROUP_ICON, "AA", "group AA");
  // In both pairs the kept entry has the lower language number: 0x0407 over 0x0409 for name 3, and
  // 0 over 0x0407 for name 4. It is also the one written second, so a reader that simply kept the
  // first entry would fail here.
  putEntry(file, RT_GROUP_ICON, 3, "three english", 0x0409);
  putEntry(file, RT_GROUP_ICON, 3, "three german", 0x0407);
  putEntry(file, RT_GROUP_ICON, 4, "four german", 0x0407);
  putEntry(file, RT_GROUP_ICON, 4, "four neutral", 0);
  putEntry(file, "PNG", 1, "png");
  auto list = readResResources(viewOf(file));
  ASSERT_TRUE(list) << list.error().message;
  EXPECT_EQ(list->problems.count(), 0u);

  struct Expected {
    // Set only for a type named by text; the numeric type is then 0.
    std::optional<std::string> typeText;
    uint16_t type;
    ResourceName name;
    uint16_t language;
    std::string payload;
  };
  const std::vector<Expected> expected = {
      {"PNG", 0, ResourceName::Number(1), 0x0409, "png"},
      {std::nullopt, RT_BITMAP, ResourceName::Number(5), 0x0409, "bitmap"},
      {std::nullopt, RT_GROUP_ICON, ResourceName::Text("AA"), 0x0409, "group AA"},
      {std::nullopt, RT_GROUP_ICON, ResourceName::Text("B"), 0x0409, "group B"},
      {std::nullopt, RT_GROUP_ICON, ResourceName::Number(3), 0x0407, "three german"},
      {std::nullopt, RT_GROUP_ICON, ResourceName::Number(4), 0, "four neutral"},
  };
  // Stops the test on a wrong count, since the loop below indexes both lists by the same number.
  ASSERT_EQ(list->records.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ResourceRecord& r = list->records[i];
    EXPECT_EQ(r.typeText, expected[i].typeText) << i;
    EXPECT_EQ(r.type, expected[i].type) << i;
    EXPECT_EQ(r.name, expected[i].name) << i;
    EXPECT_EQ(r.language, expected[i].language) << i;
    EXPECT_TRUE(r.readable) << i;
    EXPECT_EQ(payloadOf(r), expected[i].payload) << i;
  }

  // The type named by text is kept, but no lookup by number reaches it.
  ResourceTable table(std::move(*list));
  // The count still includes the PNG record, while the list of types leaves it out. Its numeric
  // type 0 must not become a type that a lookup can reach.
  EXPECT_EQ(table.size(), expected.size());
  EXPECT_EQ(table.types(), (std::vector<uint16_t>{RT_BITMAP, RT_GROUP_ICON}));
  EXPECT_EQ(table.find(0, ResourceName::Number(1)), nullptr);
  // The record is stored as "AA", so finding it by "aa" shows that lookups by text ignore case.
  ASSERT_NE(table.find(RT_GROUP_ICON, ResourceName::Text("aa")), nullptr);
}

TEST(ResResources, TheEmptyEntryAloneHasNoResourcesAndZerosAtTheEndArePadding) {
  auto list = readResResources(viewOf(resFile()));
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->records.empty());
  EXPECT_EQ(list->problems.count(), 0u);

  std::vector<uint8_t> padded = resFile();
  putEntry(padded, RT_BITMAP, 1, "data");
  // Six bytes are too few for the two 4-byte sizes that open an entry. As long as they are all
  // zero they count as padding and not as an entry cut short, so no problem is noted.
  padded.resize(padded.size() + 6, 0);
  list = readResResources(viewOf(padded));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->records.size(), 1u);
  EXPECT_EQ(list->problems.count(), 0u);
  padded.back() = 1;  // no longer padding: an entry cut inside its sizes
  list = readResResources(viewOf(padded));
  ASSERT_TRUE(list);
  // Trailing rubbish stops the walk but does not cost the record read before it.
  EXPECT_EQ(list->records.size(), 1u);
  EXPECT_TRUE(list->problems.walkStopped());
}

TEST(ResResources, ADamagedEntryEndsTheWalkAndIsRefusedWhenNothingCameBefore) {
  // Offsets within the damaged entry: 0 data size, 4 header size, 8 its type.
  struct Case {
    const char* what;
    // Changes the file in place; "at" is where the damaged entry starts. The function may also
    // shorten the file.
    void (*damage)(std::vector<uint8_t>& file, size_t at);
    const char* reason;
  };
  // The intact entry has a 40-byte header: 8 for the sizes, 4 for the type, 10 for "NAME" with its
  // zero unit, 2 of padding and 16 of fixed fields. A size of 24 therefore ends where the fixed
  // fields should begin, and 36 cuts off their last 4 bytes. With 4 bytes of data in the file, the
  // case one byte beyond claims 5. The huge sizes catch sums done in 32 bits: 0xFFFFFFF0 + 40
  // would wrap round to 24 and seem to fit.
  const std::vector<Case> cases = {
      {"header smaller than its fields", [](auto& f, size_t at) { put32(f, at + 4, 24); },
       "is smaller than the header's fields"},
      {"header size just short of the fixed fields",
       [](auto& f, size_t at) { put32(f, at + 4, get32(f, at + 4) - 4); },
       "is smaller than the header's fields"},
      {"header beyond the file", [](auto& f, size_t at) { put32(f, at + 4, 0xFFFFFFFF); },
       "runs past the end of the file"},
      {"data beyond the file", [](auto& f, size_t at) { put32(f, at, 0xFFFFFFF0); },
       "bytes of data run past the end of the file"},
      {"data one byte beyond the file",
       [](auto& f, size_t at) { put32(f, at, static_cast<uint32_t>(f.size() - at - get32(f, at + 4) + 1)); },
       "bytes of data run past the end of the file"},
      // The name text "NAME" of 4 units fills the header's bytes up to the fixed fields: with
      // its zero unit overwritten, no zero unit is left before the header ends.
      {"name text without its end",
       [](auto& f, size_t at) {
         // The end comes from the size stored in the entry, and the fill starts at 12, behind the
         // two sizes and the numeric type. The fixed fields are overwritten as well, so no zero
         // unit in them can pass for the end of the name.
         const size_t headerEnd = at + get32(f, at + 4);
         for (size_t i = at + 12; i < headerEnd; ++i) f[i] = 'X';
       },
       "has no end within the header"},
      {"file ends inside the sizes", [](auto& f, size_t at) { f.resize(at + 6); },
       "the file ends inside the header's sizes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same damage has two outcomes. Behind a good entry the read succeeds, keeps that entry
    // and notes the reason as a problem; as the first real entry it makes the whole read fail with
    // that reason.
    for (bool goodBefore : {true, false}) {
      std::vector<uint8_t> file = resFile();
      if (goodBefore) putEntry(file, RT_BITMAP, 1, "kept");
      // Taken before the entry is appended, so it is the offset of the entry's first byte.
      const size_t at = file.size();
      putEntry(file, RT_BITMAP, "NAME", "data");
      c.damage(file, at);
      auto list = readResResources(viewOf(file));
      if (!goodBefore) {
        ASSERT_FALSE(list);
        EXPECT_NE(list.error().message.find(c.reason), std::string::npos) << list.error().message;
        continue;
      }
      ASSERT_TRUE(list) << list.error().message;
      ASSERT_EQ(list->records.size(), 1u);
      EXPECT_EQ(payloadOf(list->records[0]), "kept");
      EXPECT_TRUE(list->problems.walkStopped());
      // A single note: the walk ends at the damaged entry and does not go on to guess where the
      // next one starts.
      ASSERT_EQ(list->problems.list().size(), 1u);
      EXPECT_NE(list->problems.list()[0].message.find(c.reason), std::string::npos)
          << list->problems.list()[0].message;
    }
  }
}

TEST(ResResources, TheContentTellsAResourceFileAndItsNameTheReasonWhenItIsNone) {
  const std::vector<uint8_t> res = resFile();
  EXPECT_EQ(detectModuleFormat(viewOf(res)).value(), ModuleFormat::Res);
  EXPECT_EQ(detectModuleFormat(viewOf(res), ExpectedModule::ResourceFile).value(), ModuleFormat::Res);

  std::vector<uint8_t> other = res;
  other[4] = 0x40;  // a header size of 64: no longer the empty entry
  const std::vector<uint8_t> win16 = {0xFF, 0x0E, 0x00, 0xFF, 0x01, 0x00, 0x30, 0x10};
  // One byte short of the 32 bytes that the empty entry takes.
  const std::vector<uint8_t> shortFile(res.begin(), res.begin() + 31);
  struct Case {
    const std::vector<uint8_t>* bytes;
    ExpectedModule expected;
    const char* reason;
  };
  // What the caller expects decides the wording: the same bytes are "not a module" under Any, but
  // get a reason about resource files when one was asked for. The 16-bit reason, too, is given
  // only in the second case.
  for (const Case& c : std::vector<Case>{{&other, ExpectedModule::Any, kNotAModule},
                                         {&other, ExpectedModule::ResourceFile, kNotAResourceFile},
                                         {&shortFile, ExpectedModule::ResourceFile, kNotAResourceFile},
                                         {&win16, ExpectedModule::ResourceFile, k16BitResourceFile},
                                         {&win16, ExpectedModule::Any, kNotAModule}}) {
    auto format = detectModuleFormat(viewOf(*c.bytes), c.expected);
    ASSERT_FALSE(format);
    EXPECT_EQ(format.error().message, c.reason);
  }
  // The reader checks the opening entry itself and gives the same reason, so it does not depend on
  // detection having run first.
  EXPECT_EQ(readResResources(viewOf(other)).error().message, kNotAResourceFile);
}

}  // namespace
}  // namespace glyph::test
