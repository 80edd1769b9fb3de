#pragma once
// What one save command meant to write and what became of it, so that a save that wrote
// less than it should can tell the user once, at its end.
#include <cstdint>
#include <optional>
#include <string>

#include "writers/write_result.h"

namespace glyph {

class SaveTally {
 public:
  // One file the command tried to write, with the writer's result.
  void Note(const std::string& path, const WriteResult& result);

  int32_t attempted() const { return attempted_; }
  int32_t written() const { return written_; }
  // "保存失败: 已保存 3 个文件, 共 184 个。" and, on a second line, the first file that failed
  // with its reason; nullopt when every file was written (a save that succeeds says nothing).
  std::optional<std::string> FailureText() const;

 private:
  int32_t attempted_ = 0;
  int32_t written_ = 0;
  std::string firstFailedPath_;
  std::string firstReason_;
};

}  // namespace glyph
