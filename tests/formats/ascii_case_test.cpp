// Only the 26 ASCII letters fold: the bytes beside them in the table and every byte of UTF-8
// text outside ASCII stay as they are.
#include <gtest/gtest.h>

#include "formats/bytes/ascii_case.h"

namespace glyph {
namespace {

TEST(AsciiCase, FoldsTheAsciiLettersAlone) {
  EXPECT_EQ(asciiLowerCase("SHELL32.DLL"), "shell32.dll");
  EXPECT_EQ(asciiLowerCase("@AZ[`az{"), "@az[`az{");
  EXPECT_EQ(asciiLowerCase("ÄÖ图标"), "ÄÖ图标");
  EXPECT_EQ(asciiLowerCase(std::string_view("A\0B", 3)), std::string_view("a\0b", 3));

  EXPECT_TRUE(equalIgnoringAsciiCase("Shell32.dll", "SHELL32.DLL"));
  EXPECT_TRUE(equalIgnoringAsciiCase("", ""));
  EXPECT_FALSE(equalIgnoringAsciiCase("ÄICON", "äicon"));
  EXPECT_FALSE(equalIgnoringAsciiCase("[", "{"));
  EXPECT_FALSE(equalIgnoringAsciiCase("icon", "icons"));
}

}  // namespace
}  // namespace glyph
