#pragma once
// A document template ties one document class to its frame and view. The program has a
// single one: one document, one frame, one view for the whole run.
#include <optional>
#include <string>

namespace glyph {

class CFrameWnd;

class CDocTemplate {
 public:
  virtual ~CDocTemplate() = default;

  // Creates the document, the frame and the view the first time. Without a path the
  // document starts empty; with one the file is opened and, on success, becomes the
  // document's path name (caption, recent files). False when the file cannot be opened:
  // the document has told the user why. makeVisible shows and activates the frame.
  virtual bool OpenDocumentFile(const std::optional<std::string>& path, bool makeVisible) = 0;
  // The frame, or null before the first OpenDocumentFile.
  virtual CFrameWnd* GetFrame() const = 0;
};

}  // namespace glyph
