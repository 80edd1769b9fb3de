// A system module of Windows 10 and later holds no pictures of its own; they are in
// SystemResources/NAME.mun beside its folder, and the document reads that file instead.
#include <filesystem>

#include "document/doc_test_base.h"
#include "formats/modules/resource_types.h"
#include "sources/module_fixtures.h"
#include "support/pe_builder.h"

namespace glyph::test {
namespace {

constexpr uint16_t kRcData = 10;

class DocSystemResources : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    std::filesystem::create_directories(dir.file("Windows/System32"));
    std::filesystem::create_directories(dir.file("Windows/SystemResources"));
    modulePath = dir.write("Windows/System32/shell32.dll",
                           buildPe({{kRcData, uint16_t{1}, 0, {1, 2, 3, 4}}}));
    munPath = dir.write("Windows/SystemResources/shell32.dll.mun",
                        buildPe({{RT_BITMAP, uint16_t{1}, 0, packedBitmap({40, 6, 4, 8, 0})},
                                 {RT_BITMAP, uint16_t{2}, 0, packedBitmap({40, 3, 3, 24, 0})}}));
  }
  std::string modulePath, munPath;
};

TEST_F(DocSystemResources, AModuleWithoutPicturesIsReadFromItsResourceFile) {
  doc->SetPathName(modulePath, true);
  LoadBatch(dir.file("Windows/System32/"), {"shell32.dll"});
  ASSERT_EQ(doc->bitmaps.Count(), 2);
  for (const ImageItem& item : doc->bitmaps) EXPECT_EQ(item.SourcePath(), munPath);
  EXPECT_EQ(ui.pathName, munPath) << "the caption names the file read";
  EXPECT_EQ(ui.recentFiles.front(), modulePath) << "the recent-file list keeps what was asked for";
  const auto read = std::find(ui.events.begin(), ui.events.end(), "read " + munPath + " for " + modulePath);
  ASSERT_NE(read, ui.events.end());
  EXPECT_EQ(*std::next(read), "loaded " + modulePath + " ok 2");

  // The path name set after the load (the framework's own open path) names it too.
  doc->SetPathName(modulePath, true);
  EXPECT_EQ(ui.pathName, munPath);
}

TEST_F(DocSystemResources, AModuleWithPicturesOrWithoutAResourceFileIsReadAsItStands) {
  const std::string withPictures = dir.write(
      "Windows/System32/shell32.dll", buildPe({{RT_BITMAP, uint16_t{9}, 0, packedBitmap({40, 2, 2, 8, 0})}}));
  EXPECT_TRUE(doc->LoadFile(withPictures));
  ASSERT_EQ(doc->bitmaps.Count(), 1);
  EXPECT_EQ(doc->bitmaps.At(0).SourcePath(), withPictures);

  std::filesystem::remove(munPath);
  const std::string bare = dir.write("Windows/System32/shell32.dll",
                                     buildPe({{kRcData, uint16_t{1}, 0, {1}}}));
  EXPECT_TRUE(doc->LoadFile(bare));
  EXPECT_EQ(doc->bitmaps.Count(), 1);
  // A resource file that is no module changes nothing either.
  dir.write("Windows/SystemResources/shell32.dll.mun", {'n', 'o'});
  EXPECT_TRUE(doc->LoadFile(bare));
  EXPECT_EQ(doc->bitmaps.Count(), 1);
  for (const std::string& event : ui.events) EXPECT_EQ(event.rfind("read ", 0), std::string::npos) << event;
}

}  // namespace
}  // namespace glyph::test
