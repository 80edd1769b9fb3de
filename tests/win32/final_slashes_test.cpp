// Final '/' characters come off a folder's path; a path of nothing but '/' is kept as the
// root or emptied, as the caller asks.
#include <gtest/gtest.h>

#include "win32/files/final_slashes.h"

namespace glyph {
namespace {

TEST(FinalSlashes, ComeOffAndOnlyTheRootDependsOnTheCaller) {
  const struct {
    std::string_view path;
    std::string kept;
    std::string emptied;
  } cases[] = {
      {"/build/data", "/build/data", "/build/data"},
      {"/build/data/", "/build/data", "/build/data"},
      {"/build/data///", "/build/data", "/build/data"},
      {"/build//data", "/build//data", "/build//data"},  // only final ones
      {"data/", "data", "data"},
      {"/", "/", ""},
      {"///", "/", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutFinalSlashes(c.path, RootPath::Kept), c.kept) << c.path;
    EXPECT_EQ(WithoutFinalSlashes(c.path, RootPath::Emptied), c.emptied) << c.path;
  }
}

}  // namespace
}  // namespace glyph
