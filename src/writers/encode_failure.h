#pragma once
// The writers' reason for an encoder's error: the picture is too large, memory ran out, or
// the picture cannot be read.
#include "formats/bytes/result.h"
#include "writers/write_result.h"

namespace glyph {

inline const char* EncodeFailureText(const Error& error) {
  switch (error.code) {
    case ErrorCode::OverLimit:
      return write_failure::kTooLarge;
    case ErrorCode::OutOfMemory:
      return write_failure::kNoMemory;
    default:
      return write_failure::kUnreadable;
  }
}

inline WriteResult EncodeFailure(const Error& error) {
  return WriteResult::Failure(EncodeFailureText(error));
}

}  // namespace glyph
