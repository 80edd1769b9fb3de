#pragma once
// The pictures of one plan picked for decoding ahead, by their number in the plan, and what
// decoding gave them. Pictures are picked in the order of their numbers. The first ones may
// be decoded at once and the rest only once the load needs one of them: a window shows the
// first screen of a large module while the rest is decoded.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "base/worker_pool.h"
#include "formats/bytes/result.h"
#include "win32/images/kept_pixels.h"

namespace glyph {

template <class Picture>
class DecodedAhead {
 public:
  using Decode = std::function<Result<Picture>(size_t)>;

  void Pick(size_t picture, uint64_t cost) {
    picked_.push_back(picture);
    costs_.push_back(cost);
  }
  // Runs decode(picture) for every picture picked, on all threads when there are pixels
  // enough to pay for waking them. A picture that memory cannot hold is left to the load,
  // which tries it again and reports the want of memory itself.
  void DecodeAll(const Decode& decode) { DecodeFirst(decode, std::numeric_limits<uint64_t>::max()); }
  // As DecodeAll for the first pictures picked, as long as those before each hold less than
  // firstBytes; the rest wait for DecodeRest, which the load's first Take of one of them
  // runs. decode is kept for them, so what it refers to must outlive this.
  void DecodeFirst(const Decode& decode, uint64_t firstBytes) {
    decoded_.clear();
    decoded_.resize(picked_.size());
    first_ = 0;
    uint64_t bytes = 0;
    while (first_ < picked_.size() && bytes < firstBytes) bytes += costs_[first_++];
    decodeSlots(decode, 0, first_, bytes);
    if (first_ < picked_.size()) decodeRest_ = decode;
  }
  // Whether picture was picked and waits for DecodeRest.
  bool Waiting(size_t picture) const {
    if (!decodeRest_) return false;
    const auto it = std::lower_bound(picked_.begin(), picked_.end(), picture);
    return it != picked_.end() && *it == picture && static_cast<size_t>(it - picked_.begin()) >= first_;
  }
  // Called once, on the loading thread, just before the waiting pictures are decoded.
  void BeforeRest(std::function<void()> hook) { beforeRest_ = std::move(hook); }
  // Decodes every picture that waits, as DecodeAll does; first runs the BeforeRest hook,
  // whose failure changes nothing here.
  void DecodeRest() {
    if (!decodeRest_) return;
    const Decode decode = std::move(decodeRest_);
    decodeRest_ = nullptr;
    if (std::function<void()> hook = std::exchange(beforeRest_, nullptr)) {
      try {
        hook();
      } catch (...) {
      }
    }
    uint64_t bytes = 0;
    for (size_t slot = first_; slot < picked_.size(); ++slot) bytes += costs_[slot];
    decodeSlots(decode, first_, picked_.size(), bytes);
  }
  // What decoding gave picture, taken out; nothing when it was not decoded ahead.
  std::optional<Result<Picture>> Take(size_t picture) {
    const auto it = std::lower_bound(picked_.begin(), picked_.end(), picture);
    if (it == picked_.end() || *it != picture) return std::nullopt;
    const auto slot = static_cast<size_t>(it - picked_.begin());
    if (slot >= first_) DecodeRest();
    if (slot >= decoded_.size() || !decoded_[slot]) return std::nullopt;
    std::optional<Result<Picture>> taken = std::move(decoded_[slot]);
    decoded_[slot].reset();
    return taken;
  }
  void Clear() {
    picked_.clear();
    costs_.clear();
    decoded_.clear();
    first_ = 0;
    decodeRest_ = nullptr;
  }

 private:
  void decodeSlots(const Decode& decode, size_t from, size_t to, uint64_t bytes) {
    parallelForIf(bytes >= kParallelDecodePixels * 4, to - from, [&](size_t k) {
      try {
        Result<Picture> picture = decode(picked_[from + k]);
        // Pictures that hold pixels (bitmaps, icons) drop them where a list keeps none.
        if constexpr (requires(Picture& p) { DropPixels(p); }) {
          if (picture && !DecodedPicturesKeepPixels()) DropPixels(picture.value());
        }
        decoded_[from + k] = std::move(picture);
      } catch (const std::bad_alloc&) {
      }
    });
  }

  std::vector<size_t> picked_;
  std::vector<uint64_t> costs_;
  std::vector<std::optional<Result<Picture>>> decoded_;
  size_t first_ = 0;   // the slots before it were decoded by DecodeFirst
  Decode decodeRest_;  // set while the slots from first_ on wait
  std::function<void()> beforeRest_;
};

}  // namespace glyph
