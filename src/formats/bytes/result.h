#pragma once
// Errors as values: a Result holds either a value or an Error with a code and a message
// that names the structure and the offset that failed.
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace glyph {

enum class ErrorCode {
  Truncated,    // the data ends before the structure does
  OutOfRange,   // an offset or index points outside its region
  Unsupported,  // a valid form that we do not read (JPEG in a bitmap, ...)
  OverLimit,    // larger than the limits of limits.h
  Malformed,    // inconsistent fields, loops, impossible counts
  NotFound,     // no such resource, file or handle
  Io,           // the operating system refused
  OutOfMemory,  // the memory for a buffer or a picture could not be had
};

struct Error {
  ErrorCode code;
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design
  Result(ErrorCode code, std::string message) : state_(Error{code, std::move(message)}) {}

  bool ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<T>(state_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<T>(state_);
  }
  T&& value() && {
    assert(ok());
    return std::get<T>(std::move(state_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const {
    assert(!ok());
    return std::get<Error>(state_);
  }

 private:
  std::variant<T, Error> state_;
};

// For operations that give nothing back but may fail.
using Status = Result<std::monostate>;
inline Status Ok() { return Status(std::monostate{}); }

}  // namespace glyph
