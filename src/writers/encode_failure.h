#pragma once
// The writers' reason for an encoder's error: the picture is too large, memory ran out, or
// the picture cannot be read.
#include "formats/bytes/result.h"
#include "writers/write_result.h"

namespace glyph {

inline WriteResult EncodeFailure(const Error& error) {
  switch (error.code) {
    case ErrorCode::OverLimit:
      return WriteResult::Failure(write_failure::kTooLarge);
    case ErrorCode::OutOfMemory:
      return WriteResult::Failure(write_failure::kNoMemory);
    default:
      return WriteResult::Failure(write_failure::kUnreadable);
  }
}

}  // namespace glyph
