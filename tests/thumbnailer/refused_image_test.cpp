// An image that does not decode is tried once, however many entries or groups name it.
#include <gtest/gtest.h>

#include <cstring>

#include "support/module_builder.h"
#include "support/png_encoder.h"
#include "support/temp_dir.h"
#include "thumbnail.h"
#include "writers/writer_fixtures.h"

namespace glyph {
namespace {

// A 32x32 PNG of noise (so that its data runs to a few KB) cut 64 bytes short: its header
// is sound, its data ends early, and decoding it is refused.
wtest::Bytes brokenPng() {
  std::vector<uint8_t> rgba(32 * 32 * 4);
  uint32_t seed = 12345;
  for (uint8_t& b : rgba) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 24);
  }
  wtest::Bytes png = test::encodeRgbaPng(32, 32, rgba);
  png.resize(png.size() - 64);
  return png;
}

void put16(wtest::Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(wtest::Bytes& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v));
  put16(out, static_cast<uint16_t>(v >> 16));
}

// An icon file whose first `repeats` entries all name the same broken 32x32 PNG, and whose
// last entry is a sound 16x16 image: asked for 32 pixels, the broken image comes first.
wtest::Bytes iconFileRepeatingOneImage(uint16_t repeats) {
  const wtest::Bytes broken = brokenPng();
  const wtest::Bytes sound = wtest::patternIcon(16, 16, 32, 1, true).Encode();
  const auto count = static_cast<uint16_t>(repeats + 1);
  const uint32_t brokenAt = 6 + 16u * count;
  const auto soundAt = static_cast<uint32_t>(brokenAt + broken.size());
  wtest::Bytes ico;
  put16(ico, 0);
  put16(ico, 1);
  put16(ico, count);
  auto entry = [&](uint8_t side, uint32_t size, uint32_t offset) {
    ico.insert(ico.end(), {side, side, 0, 0});
    put16(ico, 1);
    put16(ico, 32);
    put32(ico, size);
    put32(ico, offset);
  };
  for (uint16_t i = 0; i < repeats; ++i) entry(32, static_cast<uint32_t>(broken.size()), brokenAt);
  entry(16, static_cast<uint32_t>(sound.size()), soundAt);
  ico.insert(ico.end(), broken.begin(), broken.end());
  ico.insert(ico.end(), sound.begin(), sound.end());
  return ico;
}

TEST(ThumbnailRefusedImage, DecodedOnceHoweverOftenNamed) {
  test::TempDir dir;
  constexpr uint16_t kRepeats = 100;

  // A module whose first group has many entries naming one broken image, then many groups
  // of one entry naming it again, then a group with a sound image.
  const wtest::Bytes sound = wtest::patternIcon(16, 16, 32, 1, true).Encode();
  test::ModuleBuilder builder(test::ModuleArch::x86);
  builder.iconImage(1, brokenPng()).iconImage(2, sound);
  const auto brokenSize = static_cast<uint32_t>(brokenPng().size());
  builder.iconGroup(ResourceName::Number(1),
                    std::vector<test::GroupIconEntry>(kRepeats, test::groupEntry(32, 32, 32, brokenSize, 1)));
  for (uint16_t g = 2; g < 2 + kRepeats; ++g) {
    builder.iconGroup(ResourceName::Number(g), {test::groupEntry(32, 32, 32, brokenSize, 1)});
  }
  builder.iconGroup(ResourceName::Number(500), {test::groupEntry(16, 16, 32, 0, 2)});
  const std::string module = builder.build(dir);

  // The same icon file without its sound image would show nothing at all.
  wtest::Bytes brokenOnly = iconFileRepeatingOneImage(kRepeats);
  brokenOnly.resize(brokenOnly.size() - sound.size());

  struct Case {
    const char* name;
    std::string path;
    bool shown;        // whether a picture is found after all
    uint32_t decodes;  // the broken image once, then the sound one
  };
  const std::vector<Case> cases = {
      {"icon file", dir.write("repeated.ico", iconFileRepeatingOneImage(kRepeats)), true, 2},
      {"icon file, nothing sound", dir.write("broken.ico", brokenOnly), false, 1},
      {"module", module, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    thumb::PictureWork work;
    const auto picture = thumb::FilePicture(c.path, 32, &work);
    ASSERT_EQ(static_cast<bool>(picture), c.shown);
    if (c.shown) {
      EXPECT_EQ(picture->width, 16u);
    }
    EXPECT_EQ(work.imagesDecoded, c.decodes);
  }
}

}  // namespace
}  // namespace glyph
