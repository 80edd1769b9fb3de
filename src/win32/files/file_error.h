#pragma once
// The one error that crosses the core's interface as an exception: a picture file that
// cannot be opened for reading. It carries the path so that the user can be told which.
#include <stdexcept>
#include <string>

namespace glyph {

class FileOpenError : public std::runtime_error {
 public:
  FileOpenError(std::string path, std::string reason)
      : std::runtime_error(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}
  const std::string& path() const { return path_; }
  // Why, in the system's words ("No such file or directory", "is a folder").
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

}  // namespace glyph
