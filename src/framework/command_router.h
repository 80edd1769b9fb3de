#pragma once
// Sends a command along the chain of targets (view, document, frame, application) and asks
// the same chain whether a command is enabled. The first target whose table holds the id
// decides; a command that no target handles is disabled.
#include <cstdint>
#include <functional>
#include <vector>

#include "commands/command_target.h"

namespace glyph {

// An enabling object that only records what the handlers set.
class StateCmdUI : public CmdUI {
 public:
  void Enable(bool on = true) override { enabled = on; }
  void SetCheck(int state = 1) override { check = state; }
  void SetRadio(bool on = true) override { radio = on; }

  bool enabled = false;
  int check = 0;
  bool radio = false;
};

class CommandRouter {
 public:
  // The current chain, in routing order; null entries (no view yet) are skipped.
  using Chain = std::function<std::vector<CommandTarget*>()>;

  explicit CommandRouter(Chain chain) : chain_(std::move(chain)) {}

  // Runs the enabling of id; disables it when no target's table holds it.
  // True when some target took the update.
  bool UpdateCmdUI(uint32_t id, CmdUI& ui) const;
  bool IsEnabled(uint32_t id) const;
  // Runs the handler of the first target that has one, but only while the command is
  // enabled: menu, toolbar and keys all go through here, and the handlers do not test their
  // own preconditions again. True when a handler ran.
  bool Execute(uint32_t id) const;

 private:
  Chain chain_;
};

}  // namespace glyph
