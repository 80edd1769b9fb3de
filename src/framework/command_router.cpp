#include "framework/command_router.h"

namespace glyph {
namespace {

// Notes whether the enabling handler decided the enabled state itself.
class TrackingCmdUI : public CmdUI {
 public:
  explicit TrackingCmdUI(CmdUI& inner) : inner_(inner) {}
  void Enable(bool on) override {
    enableSet = true;
    inner_.Enable(on);
  }
  void SetCheck(int check) override { inner_.SetCheck(check); }
  void SetRadio(bool on) override { inner_.SetRadio(on); }

  bool enableSet = false;

 private:
  CmdUI& inner_;
};

}  // namespace

bool CommandRouter::UpdateCmdUI(uint32_t id, CmdUI& ui) const {
  TrackingCmdUI tracking(ui);
  for (CommandTarget* target : chain_()) {
    if (target == nullptr || !target->OnUpdateCmdUI(id, tracking)) continue;
    // A handler that only sets a mark (a radio item) leaves the command enabled.
    if (!tracking.enableSet) ui.Enable(true);
    return true;
  }
  ui.Enable(false);
  return false;
}

bool CommandRouter::IsEnabled(uint32_t id) const {
  StateCmdUI state;
  return UpdateCmdUI(id, state) && state.enabled;
}

bool CommandRouter::Execute(uint32_t id) const {
  if (!IsEnabled(id)) return false;
  for (CommandTarget* target : chain_()) {
    if (target != nullptr && target->OnCmdMsg(id)) return true;
  }
  return false;
}

}  // namespace glyph
