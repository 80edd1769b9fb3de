#pragma once
// Decoding ahead: the pictures a load will make handles of are decoded first, on all
// threads, and the load then walks its records in order as before, taking each decoded
// picture where it used to decode it. Decoders are pure, so the results, the handles and
// their numbers, the lists and their order are exactly those of decoding one by one.
#include <cstddef>
#include <optional>
#include <vector>

#include "base/worker_pool.h"

namespace glyph {

// decode(inputs[i]) for every i, in parallel; result i belongs to input i.
template <class Out, class In, class Decode>
std::vector<std::optional<Out>> DecodeAhead(const std::vector<In>& inputs, Decode decode) {
  std::vector<std::optional<Out>> decoded(inputs.size());
  parallelFor(inputs.size(), [&](size_t i) { decoded[i] = decode(inputs[i]); });
  return decoded;
}

}  // namespace glyph
