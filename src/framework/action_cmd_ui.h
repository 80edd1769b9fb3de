#pragma once
// The enabling object for a menu item or toolbar button: both show one QAction, so what an
// enabling handler sets reaches every place where the command appears.
#include "commands/command_target.h"

class QAction;

namespace glyph {

class ActionCmdUI : public CmdUI {
 public:
  explicit ActionCmdUI(QAction& action) : action_(action) {}
  void Enable(bool on = true) override;
  // 0 clears the mark; any other value (1 checked, 2 indeterminate) shows it.
  void SetCheck(int check = 1) override;
  // A bullet instead of a tick.
  void SetRadio(bool on = true) override;

 private:
  QAction& action_;
};

}  // namespace glyph
