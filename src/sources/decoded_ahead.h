#pragma once
// The pictures of one plan picked for decoding ahead, by their number in the plan, and what
// decoding gave them. Pictures are picked in the order of their numbers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/worker_pool.h"
#include "formats/bytes/result.h"

namespace glyph {

template <class Picture>
class DecodedAhead {
 public:
  void Pick(size_t picture, uint64_t cost) {
    picked_.push_back(picture);
    bytes_ += cost;
  }
  // Runs decode(picture) for every picture picked, on all threads when there are pixels
  // enough to pay for waking them. A picture that memory cannot hold is left to the load,
  // which tries it again and reports the want of memory itself.
  void DecodeAll(const std::function<Result<Picture>(size_t)>& decode) {
    decoded_.clear();
    decoded_.resize(picked_.size());
    parallelForIf(bytes_ >= kParallelDecodePixels * 4, picked_.size(), [&](size_t k) {
      try {
        decoded_[k] = decode(picked_[k]);
      } catch (const std::bad_alloc&) {
      }
    });
  }
  // What decoding gave picture, taken out; nothing when it was not decoded ahead.
  std::optional<Result<Picture>> Take(size_t picture) {
    const auto it = std::lower_bound(picked_.begin(), picked_.end(), picture);
    if (it == picked_.end() || *it != picture) return std::nullopt;
    const auto slot = static_cast<size_t>(it - picked_.begin());
    if (slot >= decoded_.size() || !decoded_[slot]) return std::nullopt;
    std::optional<Result<Picture>> taken = std::move(decoded_[slot]);
    decoded_[slot].reset();
    return taken;
  }
  void Clear() {
    picked_.clear();
    bytes_ = 0;
    decoded_.clear();
  }

 private:
  std::vector<size_t> picked_;
  uint64_t bytes_ = 0;
  std::vector<std::optional<Result<Picture>>> decoded_;
};

}  // namespace glyph
