#include "framework/action_cmd_ui.h"

#include <QAction>
#include <QActionGroup>

namespace glyph {

void ActionCmdUI::Enable(bool on) { action_.setEnabled(on); }

void ActionCmdUI::SetCheck(int check) {
  action_.setCheckable(true);
  action_.setChecked(check != 0);
}

void ActionCmdUI::SetRadio(bool on) {
  // Menus draw a bullet for the members of an exclusive group. Each radio item gets a group
  // of its own, so that only its enabling handler decides its mark.
  if (action_.actionGroup() == nullptr) {
    auto* group = new QActionGroup(&action_);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    group->addAction(&action_);
  }
  action_.setCheckable(true);
  action_.setChecked(on);
}

}  // namespace glyph
