// The table is built from records alone, whatever reader produced them: order, the first of
// names listed twice, lookups, and the PE reader as one producer of such records.
#include <gtest/gtest.h>

#include "formats/modules/pe_resources.h"
#include "formats/modules/resource_table.h"
#include "formats/modules/resource_types.h"
#include "support/pe_builder.h"

namespace glyph::test {
namespace {

// Each record gets its own fill value, which lets a test tell whose bytes it was given.
std::vector<uint8_t> filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }

// Empty data makes an unreadable record. The payload points into the caller's vector, so that
// vector must live as long as the record or a table built from it.
ResourceRecord record(uint16_t type, ResourceName name, const std::vector<uint8_t>& data) {
  ResourceRecord r;
  r.type = type;
  r.name = std::move(name);
  r.readable = !data.empty();
  r.payload = ByteView(data.data(), data.size());
  return r;
}

TEST(ResourceTable, BuiltFromRecordsKeepsTheirOrderAndTheFirstOfANameListedTwice) {
  // Named variables rather than temporaries, because the table's payloads go on pointing at these
  // bytes.
  const auto a = filled(4, 1), b = filled(4, 2), c = filled(4, 3), d = filled(4, 4);
  ResourceProblems problems;
  // A problem from the reader's side, handed over with the records. The count of 1 checked below
  // shows that the table keeps it and adds none for the names listed twice.
  problems.note(Error{ErrorCode::Malformed, "left out"});
  ResourceTable table({record(RT_BITMAP, ResourceName::Number(9), a),
                       record(RT_ICON, ResourceName::Text("Big"), b),
                       record(RT_ICON, ResourceName::Text("BIG"), c),  // the same name again
                       record(RT_BITMAP, ResourceName::Number(2), d),
                       record(RT_BITMAP, ResourceName::Number(9), {})},  // again, unreadable
                      problems);
  EXPECT_EQ(table.types(), (std::vector<uint16_t>{RT_BITMAP, RT_ICON}));
  ASSERT_NE(table.namesOf(RT_BITMAP), nullptr);
  // Three bitmap records went in, but 9 was listed twice, which leaves 9 and 2. Number 2 comes
  // second, so names stay in the order of the records and are not sorted.
  ASSERT_EQ(table.namesOf(RT_BITMAP)->size(), 2u);
  EXPECT_EQ(table.record(table.namesOf(RT_BITMAP)->at(1)).name, ResourceName::Number(2));
  // A type without records gives null, not an empty list, so callers have to test the pointer.
  EXPECT_EQ(table.namesOf(RT_GROUP_ICON), nullptr);

  const ResourceRecord* big = table.find(RT_ICON, ResourceName::Text("big"));
  ASSERT_NE(big, nullptr);
  // Comparing addresses proves two things: "Big" won over the later "BIG", and the table refers to
  // the bytes without copying them.
  EXPECT_EQ(big->payload.data(), b.data());
  const ResourceRecord* nine = table.find(RT_BITMAP, ResourceName::Number(9));
  ASSERT_NE(nine, nullptr);
  EXPECT_TRUE(nine->readable);
  EXPECT_TRUE(table.owns(nine));
  // The address just behind the last record is not one of the table's own, so the upper bound of
  // the check is exclusive.
  EXPECT_FALSE(table.owns(&table.record(0) + table.size()));
  EXPECT_EQ(table.problemCount(), 1u);
  // A noted problem alone does not mean that the reader stopped early.
  EXPECT_FALSE(table.walkStopped());
}

TEST(ResourceTable, PeReaderGivesEveryRecordInDirectoryOrderWithItsBytes) {
  // Icons come before bitmaps although RT_ICON (3) is the higher number. Since records are
  // compared with this list by position, a reader that sorted by type would fail.
  const std::vector<PeResource> resources = {{RT_ICON, uint16_t{5}, 0, filled(8, 0x55)},
                                             {RT_ICON, u"Name", 0, filled(16, 0x66)},
                                             {RT_BITMAP, uint16_t{1}, 0x409, filled(8, 0x77)}};
  const std::vector<uint8_t> file = buildPe(resources);
  auto read = readPeModule(ByteView(file.data(), file.size()));
  ASSERT_TRUE(read) << read.error().message;
  const std::vector<ResourceRecord>& records = read->resources.records;
  ASSERT_EQ(records.size(), 3u);
  for (size_t i = 0; i < records.size(); ++i) {
    const ResourceRecord& r = records[i];
    // Works only while each type in the list above is a number; std::get throws for a type given
    // as text.
    EXPECT_EQ(r.type, std::get<uint16_t>(resources[i].type)) << i;
    EXPECT_EQ(r.language, resources[i].language) << i;
    ASSERT_TRUE(r.readable) << i;
    EXPECT_EQ(std::vector<uint8_t>(r.payload.data(), r.payload.data() + r.payload.size()), resources[i].data)
        << i;
  }
  // The name went into the file as UTF-16 and comes back as the plain text that ResourceName uses.
  EXPECT_EQ(records[1].name, ResourceName::Text("Name"));
  EXPECT_EQ(read->resources.problems.count(), 0u);
}

TEST(ResourceTable, PeReaderSaysWhyItRefusesAFile) {
  const std::vector<uint8_t> text(200, 'x');
  auto read = readPeModule(ByteView(text.data(), text.size()));
  ASSERT_FALSE(read);
  // Only the presence of a reason is checked, so its wording can change freely.
  EXPECT_FALSE(read.error().message.empty());
}

}  // namespace
}  // namespace glyph::test
