// What an icon group's entry says that the image itself contradicts, in PE and NE modules
// alike: the image decides.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sources/module_fixtures.h"
#include "sources/module_icons.h"
#include "support/module_builder.h"
#include "support/module_fixture.h"
#include "support/ne_builder.h"
#include "support/pe_builder.h"
#include "support/temp_dir.h"
#include "win32/images/image_handles.h"
#include "writers/image_file_writer.h"

namespace glyph::test {
namespace {

// The suite's parameter: each test runs once per format over the same images and entries.
enum class Format { Pe, Ne };

// One group of the given entries over icons 1..n.
std::vector<uint8_t> moduleOf(Format format, const std::vector<Bytes>& images,
                              const std::vector<GroupIconEntry>& entries) {
  if (format == Format::Pe) {
    std::vector<PeResource> resources;
    // Resource ids start at 1, so the id that ends a groupEntry call refers to images[id - 1].
    for (size_t i = 0; i < images.size(); ++i)
      resources.push_back({RT_ICON, static_cast<uint16_t>(i + 1), 0, images[i]});
    resources.push_back({RT_GROUP_ICON, uint16_t{1}, 0, groupIconDirectory(entries)});
    return buildPe(resources);
  }
  std::vector<NeResource> resources;
  for (size_t i = 0; i < images.size(); ++i)
    resources.push_back({RT_ICON, static_cast<uint16_t>(i + 1), images[i]});
  resources.push_back({RT_GROUP_ICON, uint16_t{1}, groupIconDirectory(entries)});
  return buildNe(resources);
}

// Builds a module in the format under test and loads its icons into lists that the test then
// reads. A test calls load() once, and TearDown destroys the icons even when an assertion ended
// the test early.
class IconEntryTest : public ModuleTest, public testing::WithParamInterface<Format> {
 protected:
  void load(const std::vector<Bytes>& images, const std::vector<GroupIconEntry>& entries) {
    // Kept in a member because the view passed on the next line does not own the bytes.
    file_ = moduleOf(GetParam(), images, entries);
    ModuleHandle module(LoadLibraryFromBytes(ByteView(file_.data(), file_.size())));
    // A failed ASSERT leaves only load(), not the test that called it; the count check after each
    // load() call then stops the test.
    ASSERT_TRUE(module);
    ASSERT_TRUE(LoadModuleIcons(module.get(), icons, standard));
  }
  void TearDown() override {
    // Only this list is walked: a standard item can carry the same handle as an item in icons, and
    // would then be destroyed twice.
    for (const ImageItem& item : icons) DestroyIcon(item.handle);
    ModuleTest::TearDown();
  }
  std::vector<uint8_t> file_;
  ImageItemList icons, standard;
};

// A 64 x 64 PNG whose entry says 8 bits is recorded at 32, so a save at the recorded depth
// keeps its alpha.
TEST_P(IconEntryTest, APngImageIsRecordedAt32BitsWhateverItsEntrySays) {
  const Bytes png = pngImage(64);
  const Bytes dib = dibIconImage(16, 4);
  // The first entry understates its PNG as 8 bits, while the second states its DIB's true depth.
  // The pair shows that the correction to 32 does not carry over to the next entry.
  load({png, dib}, {groupEntry(64, 64, 8, static_cast<uint32_t>(png.size()), 1),
                    groupEntry(16, 16, 4, static_cast<uint32_t>(dib.size()), 2)});
  ASSERT_EQ(icons.Count(), 2);
  EXPECT_EQ(icons.At(0).bitCount, 32);
  EXPECT_EQ(icons.At(1).bitCount, 4) << "the next entry's own depth again";
  TempDir dir;
  const std::string path = dir.file("png.ico");
  ASSERT_TRUE(WriteIconFile(icons.At(0).handle, icons.At(0).bitCount, path));
  std::ifstream in(path, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The last read below ends at byte 37, so 40 bytes are enough for both.
  ASSERT_GE(written.size(), 40u);
  // The directory takes 6 bytes and the depth sits 6 bytes into the entry, hence 12. With one
  // 16-byte entry the image starts at 22, and its header holds the depth at offset 14.
  EXPECT_EQ(get16(written, 12), 32) << "the directory entry";
  EXPECT_EQ(get16(written, 22 + 14), 32) << "the image header";
}

// A length of 0, or more than the icon resource holds: the resource's own bytes.
TEST_P(IconEntryTest, AnEntryLengthOfZeroOrPastTheResourceTakesTheResourcesBytes) {
  const Bytes a = dibIconImage(16, 8);
  const Bytes b = dibIconImage(32, 24);
  const Bytes c = pngImage(20);
  // Length 0 is tried on a DIB and on a PNG, and the middle entry claims 4096 bytes more than its
  // resource has.
  load({a, b, c},
       {groupEntry(16, 16, 8, 0, 1), groupEntry(32, 32, 24, static_cast<uint32_t>(b.size()) + 4096, 2),
        groupEntry(20, 20, 32, 0, 3)});
  ASSERT_EQ(icons.Count(), 3);
  const int sides[] = {16, 32, 20};
  for (int i = 0; i < 3; ++i) {
    const IconImage* icon = FindIcon(icons.At(i).handle);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->mask.width, sides[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, IconEntryTest, testing::Values(Format::Pe, Format::Ne),
                         [](const testing::TestParamInfo<Format>& param) {
                           // Names the runs pe and ne instead of numbering them, so a failure
                           // shows its format.
                           return param.param == Format::Pe ? std::string("pe") : std::string("ne");
                         });

}  // namespace
}  // namespace glyph::test
