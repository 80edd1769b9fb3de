#pragma once
// The busy cursor for the length of a scope.
#include "document/document_ui.h"

namespace glyph {

class WaitCursor {
 public:
  explicit WaitCursor(DocumentUi& ui) : ui_(ui) { ui_.BeginWaitCursor(); }
  ~WaitCursor() { ui_.EndWaitCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  DocumentUi& ui_;
};

}  // namespace glyph
