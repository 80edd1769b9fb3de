#pragma once
// Where the view writes its status-bar texts. The main frame implements it with its status
// bar; tests record the texts.
#include <string>

namespace glyph {

class StatusSink {
 public:
  virtual ~StatusSink() = default;
  // Pane 0, the stretching message pane.
  virtual void SetMessageText(const std::string& utf8) = 0;
  // Pane 1 is the colour pane, "RGB = (r g b)"; the pane is repainted at once.
  virtual void SetPaneText(int pane, const std::string& utf8) = 0;
};

// The pane the view writes beside the message line.
inline constexpr int kColourPane = 1;

}  // namespace glyph
