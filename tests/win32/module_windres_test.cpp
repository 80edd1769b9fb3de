// Modules built with windres and ld, 32- and 64-bit: what real resource compilers write.
#include <gtest/gtest.h>

#include "win32/modules/module.h"
#include "support/module_fixture.h"
#include "win32/win_types.h"
#include "support/module_builder.h"
#include "support/temp_dir.h"

namespace glyph::test {
namespace {

constexpr uint16_t kRcData = 10;

std::vector<uint8_t> bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Each TEST_P below runs once per architecture, and builder() passes the current one on. A test
// that builds more than one module must give them different names, since they share dir_ and the
// default name.
class WindresModuleTest : public ModuleTest, public testing::WithParamInterface<ModuleArch> {
 protected:
  std::string build(const ModuleBuilder& builder, const std::string& name = "module.dll") {
    return builder.build(dir_, name);
  }
  ModuleBuilder builder() const { return ModuleBuilder(GetParam()); }
  TempDir dir_;
};

TEST_P(WindresModuleTest, NamesComeInDirectoryOrderWithTheirBytes) {
  ModuleBuilder b = builder();
  // Numbers and texts are added out of order, so the order checked below cannot come from the
  // order of adding.
  b.raw(kRcData, ResourceName::Number(5), bytes("five"))
      .raw(kRcData, ResourceName::Text("beta"), bytes("beta"))
      .raw(kRcData, ResourceName::Number(2), bytes("two"))
      .raw(kRcData, ResourceName::Text("Alpha"), bytes("alpha"))
      .raw(RT_BITMAP, ResourceName::Number(9), bytes("bitmap"));
  ModuleHandle module(LoadLibraryA(build(b)));
  ASSERT_TRUE(module);
  // The second build gets its own name, so the file behind the module already loaded is not
  // overwritten.
  EXPECT_EQ(Module::open(build(b, "again.dll"))->image().is64(), GetParam() == ModuleArch::x64);

  // The compiler sorts the directory: texts first, then numbers; enumeration keeps that order.
  EXPECT_EQ(namesOf(module.get(), kRcData), (std::vector<std::string>{"ALPHA", "BETA", "#2", "#5"}));
  EXPECT_EQ(namesOf(module.get(), RT_BITMAP), (std::vector<std::string>{"#9"}));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(5), kRcData), bytes("five"));
  // The name was added as "beta" but stands in the directory in upper case.
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Text("BETA"), kRcData), bytes("beta"));
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(9), RT_BITMAP), bytes("bitmap"));
  HRSRC two = FindResourceA(module.get(), ResourceName::Number(2), kRcData);
  EXPECT_EQ(SizeofResource(module.get(), two), 3u);

  // Absent: another type, another number, a number that is only a name's position.
  EXPECT_EQ(FindResourceA(module.get(), ResourceName::Number(5), RT_ICON), nullptr);
  // Four names are stored under this type, so 3 would be a valid position among them, yet no
  // resource has that number.
  EXPECT_EQ(FindResourceA(module.get(), ResourceName::Number(3), kRcData), nullptr);
  // A type without any names makes the enumeration return false.
  EXPECT_FALSE(EnumResourceNamesA(module.get(), RT_GROUP_ICON, [](const ResourceName&) { return true; }));
}

TEST_P(WindresModuleTest, TextNamesMatchWithoutRegardToAsciiCase) {
  ModuleHandle module(LoadLibraryA(build(builder().raw(kRcData, ResourceName::Text("MainIcon"),
                                                       bytes("x")))));
  ASSERT_TRUE(module);
  for (const char* text : {"MAINICON", "mainicon", "MainIcon", "mAiNiCoN"}) {
    EXPECT_NE(FindResourceA(module.get(), ResourceName::Text(text), kRcData), nullptr) << text;
  }
  // One letter short, one letter long, empty, and with a space inside: a match on a prefix or on
  // part of the name would show up here.
  for (const char* text : {"MAINICO", "MAINICONS", "", "MAIN ICON"}) {
    EXPECT_EQ(FindResourceA(module.get(), ResourceName::Text(text), kRcData), nullptr) << text;
  }
}

TEST_P(WindresModuleTest, NeutralLanguageFirstOtherwiseFirstInDirectory) {
  ModuleBuilder b = builder();
  // Name 1 has a neutral entry added between two others, while name 2 has none, so each name tests
  // one half of the rule.
  b.raw(kRcData, ResourceName::Number(1), bytes("german"), kLangGerman)
      .raw(kRcData, ResourceName::Number(1), bytes("neutral"), kLangNeutral)
      .raw(kRcData, ResourceName::Number(1), bytes("english"), kLangEnglishUs)
      .raw(kRcData, ResourceName::Number(2), bytes("english"), kLangEnglishUs)
      .raw(kRcData, ResourceName::Number(2), bytes("german"), kLangGerman);
  ModuleHandle module(LoadLibraryA(build(b)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), kRcData), (std::vector<std::string>{"#1", "#2"}));
  HRSRC one = FindResourceA(module.get(), ResourceName::Number(1), kRcData);
  EXPECT_EQ(ResourceLanguage(module.get(), one), kLangNeutral);
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(1), kRcData), bytes("neutral"));
  // Languages are sorted by the compiler, so German (0x407) stands before English (0x409).
  HRSRC two = FindResourceA(module.get(), ResourceName::Number(2), kRcData);
  // English was added first for name 2, so getting German shows that the directory decides and not
  // the script.
  EXPECT_EQ(ResourceLanguage(module.get(), two), kLangGerman);
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(2), kRcData), bytes("german"));
}

TEST_P(WindresModuleTest, IconAndBitmapFilesBecomeGroupsIconsAndPackedBitmaps) {
  const auto ico = readFile("/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico");
  const auto bmp = readFile("/usr/share/nsis/Contrib/Graphics/Header/nsis.bmp");
  if (ico.empty() || bmp.empty()) GTEST_SKIP() << "nsis-common is not installed";
  ModuleBuilder b = builder();
  b.iconFile(ResourceName::Number(1), ico)
      .iconFile(ResourceName::Text("Second"), ico)
      .bitmapFile(ResourceName::Number(3), bmp);
  ModuleHandle module(LoadLibraryA(build(b)));
  ASSERT_TRUE(module);
  EXPECT_EQ(namesOf(module.get(), RT_GROUP_ICON), (std::vector<std::string>{"SECOND", "#1"}));
  // The image count of an icon file is a 16-bit number at offset 4, low byte first.
  const size_t imagesPerFile = static_cast<size_t>(ico[4] | (ico[5] << 8));
  // The same file is added twice and its images are stored twice: each group gets icons of its
  // own, with no sharing between equal pictures.
  EXPECT_EQ(namesOf(module.get(), RT_ICON).size(), 2 * imagesPerFile);
  // A group holds 6 bytes of header and 14 per image; its last entry names the last icon.
  const auto group = bytesOf(module.get(), ResourceName::Number(1), RT_GROUP_ICON);
  // With 3 images the group is 6 + 14 * 3 = 48 bytes. The check stops the test on a wrong size,
  // because the next line reads from the end of group.
  ASSERT_EQ(group.size(), 6 + 14 * imagesPerFile);
  // The icon's number is the last field of an entry, 16 bits with the low byte first: the bytes 05
  // 00 name icon 5.
  const uint16_t lastIcon = static_cast<uint16_t>(group[group.size() - 2] | (group[group.size() - 1] << 8));
  EXPECT_NE(FindResourceA(module.get(), ResourceName::Number(lastIcon), RT_ICON), nullptr);
  // The bitmap resource is the file without its 14-byte file header.
  EXPECT_EQ(bytesOf(module.get(), ResourceName::Number(3), RT_BITMAP),
            std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
}

TEST_P(WindresModuleTest, ModuleWithoutResourcesLoadsAndHasNone) {
  // Having no resources is not an error: the load succeeds, and the lookups find nothing.
  ModuleHandle module(LoadLibraryA(build(builder())));
  ASSERT_TRUE(module);
  for (uint16_t type : {RT_BITMAP, RT_ICON, RT_GROUP_ICON}) {
    EXPECT_FALSE(EnumResourceNamesA(module.get(), type, [](const ResourceName&) { return true; }));
    EXPECT_EQ(FindResourceA(module.get(), ResourceName::Number(1), type), nullptr);
  }
}

TEST_P(WindresModuleTest, EnumerationStopsWhenTheCallbackSaysSo) {
  ModuleBuilder b = builder();
  for (uint16_t n = 1; n <= 5; ++n) b.raw(kRcData, ResourceName::Number(n), bytes("x"));
  ModuleHandle module(LoadLibraryA(build(b)));
  ASSERT_TRUE(module);
  int calls = 0;
  // The callback returns true at the first name (1 < 2) and false at the second (2 < 2), so three
  // of the five names are never visited. Stopping early still returns true; false is the answer
  // for a type with no names.
  EXPECT_TRUE(EnumResourceNamesA(module.get(), kRcData, [&](const ResourceName&) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

TEST_P(WindresModuleTest, HandlesOfOneModuleAreRefusedByAnother) {
  ModuleHandle first(LoadLibraryA(build(builder().raw(kRcData, ResourceName::Number(1), bytes("a")),
                                        "a.dll")));
  ModuleHandle second(LoadLibraryA(build(builder().raw(kRcData, ResourceName::Number(1), bytes("b")),
                                         "b.dll")));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  HRSRC inFirst = FindResourceA(first.get(), ResourceName::Number(1), kRcData);
  ASSERT_NE(inFirst, nullptr);
  // Both modules hold one record with the same type, name and size, so only the identity of the
  // record can tell that the handle belongs to the other module.
  EXPECT_EQ(LoadResource(second.get(), inFirst), nullptr);
  EXPECT_EQ(SizeofResource(second.get(), inFirst), 0u);
  // Null passes down the chain: a failed find loads as null, and null locks as an empty range.
  EXPECT_EQ(LoadResource(first.get(), nullptr), nullptr);
  EXPECT_TRUE(LockResource(nullptr).empty());
}

TEST_P(WindresModuleTest, ReleasedModulesAreNoLongerServed) {
  const std::string path = build(builder().raw(kRcData, ResourceName::Number(1), bytes("a")));
  const size_t before = LiveModuleCount();
  // A bare handle instead of ModuleHandle, because the test releases it itself and then goes on
  // using the stale value.
  HMODULE module = LoadLibraryA(path);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LiveModuleCount(), before + 1);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(LiveModuleCount(), before);
  EXPECT_FALSE(FreeLibrary(module));  // a second release changes nothing
  EXPECT_FALSE(FreeLibrary(nullptr));
  // A released handle is answered as if nothing were found, the same as an absent resource.
  EXPECT_EQ(FindResourceA(module, ResourceName::Number(1), kRcData), nullptr);
  EXPECT_FALSE(EnumResourceNamesA(module, kRcData, [](const ResourceName&) { return true; }));
}

// The returned text becomes the end of each test's name, so it must be unique per value and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Arch, WindresModuleTest, testing::Values(ModuleArch::x86, ModuleArch::x64),
                         [](const auto& param) { return param.param == ModuleArch::x86 ? "x86" : "x64"; });

}  // namespace
}  // namespace glyph::test
