#include "model/image_origin.h"

#include <gtest/gtest.h>

#include <string>

#include "model/image_item.h"

namespace glyph {
namespace {

TEST(ImageOrigin, ResourceIdsKeepNumbersAndTextsWithinTheirBuffer) {
  ResourceId id;
  EXPECT_EQ(id.kind, ResourceId::Kind::None);
  id.Set(ResourceName::Text("MAIN"));
  EXPECT_EQ(id.kind, ResourceId::Kind::Text);
  EXPECT_EQ(id.Text(), "MAIN");
  // A number clears what a text left.
  id.Set(ResourceName::Number(65535));
  EXPECT_EQ(id.kind, ResourceId::Kind::Number);
  EXPECT_EQ(id.number, 65535);
  EXPECT_EQ(id.Text(), "");

  const std::string exact(kMaxResourceNameBytes, 'n');
  id.Set(ResourceName::Text(exact));
  EXPECT_EQ(id.Text(), exact);
  // Longer: cut, and never inside a character ("图" is three bytes).
  id.Set(ResourceName::Text(std::string(kMaxResourceNameBytes - 1, 'n') + "图"));
  EXPECT_EQ(id.Text(), std::string(kMaxResourceNameBytes - 1, 'n'));
}

TEST(ImageOrigin, TravelsWithItsItemWhenCopied) {
  ImageItem item;
  item.origin.resourceType = 3;
  item.origin.group.Set(ResourceName::Text("GROUP"));
  item.origin.indexInGroup = 4;
  item.origin.storedAsPng = true;
  const ImageItem copy = item;
  EXPECT_EQ(copy.origin.group.Text(), "GROUP");
  EXPECT_EQ(copy.origin.indexInGroup, 4);
  EXPECT_TRUE(copy.origin.storedAsPng);
  // A new item comes from nowhere.
  const ImageItem fresh;
  EXPECT_EQ(fresh.origin.resourceType, 0);
  EXPECT_EQ(fresh.origin.indexInGroup, -1);
  EXPECT_FALSE(fresh.origin.storedAsPng);
}

}  // namespace
}  // namespace glyph
