/*
 * Counts each problem noted but stores only the first 32, which bounds the list.
 */
#include "formats/modules/resource_record.h"

namespace glyph {
namespace {

constexpr size_t kKeptProblems = 32;

}  // namespace

void ResourceProblems::note(Error problem) {
  ++count_;
  if (problems_.size() < kKeptProblems) problems_.push_back(std::move(problem));
}

}  // namespace glyph
