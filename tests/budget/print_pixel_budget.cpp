// print_pixel_budget: prints the default pixel budget of a load, in bytes, so that a test can
// run it under limits set from outside (prlimit, a control group) and read what it chose.
#include <cstdio>

#include "sources/load_budget.h"

int main() {
  std::printf("%llu\n", static_cast<unsigned long long>(glyph::DefaultPixelBudgetBytes()));
  return 0;
}
