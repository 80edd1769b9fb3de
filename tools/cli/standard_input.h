#pragma once
// Standard input as a file the document can load. The document reads its files by name and
// tells their kind by the name's extension; standard input has neither, so its bytes are
// copied (in blocks, never held whole) into a private folder under a name whose extension
// gives the kind its first bytes tell. The copy is removed with this object.
#include <string>

#include "formats/bytes/result.h"

namespace glyph::cli {

class StandardInputCopy {
 public:
  // Reads standard input to its end. Refused, with the reason, when it cannot be read or
  // copied (a full disk, no temporary folder).
  static Result<StandardInputCopy> Make();
  StandardInputCopy(StandardInputCopy&& other) noexcept;
  StandardInputCopy& operator=(StandardInputCopy&&) = delete;
  StandardInputCopy(const StandardInputCopy&) = delete;
  ~StandardInputCopy();

  // The private folder, with its final '/', and the copy's name in it.
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return name_; }

 private:
  StandardInputCopy(std::string folder, std::string name)
      : folder_(std::move(folder)), name_(std::move(name)) {}

  std::string folder_;
  std::string name_;
};

}  // namespace glyph::cli
