#pragma once
// Command routing without a window system: each class that takes commands has a table of
// (id, handler, enabling handler). A command travels view, document, frame, application;
// the first target whose table holds the id wins.
#include <cstdint>
#include <span>

namespace glyph {

// What an enabling handler sets for one menu item or toolbar button.
class CmdUI {
 public:
  virtual ~CmdUI() = default;
  virtual void Enable(bool on = true) = 0;
  virtual void SetCheck(int check = 1) = 0;
  virtual void SetRadio(bool on = true) = 0;
};

class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // Runs the handler for id when this target's table holds one; true when it did.
  virtual bool OnCmdMsg(uint32_t id) = 0;
  // When this target's table holds id, runs its enabling handler (or enables the command
  // when it has none) and returns true.
  virtual bool OnUpdateCmdUI(uint32_t id, CmdUI& ui) = 0;
};

// One row of a command table of class T.
template <class T>
struct CommandEntry {
  uint32_t id;
  void (T::*handler)();       // may be null: the id is only enabled/disabled here
  void (T::*update)(CmdUI&);  // may be null: always enabled while handled
};

// Implements CommandTarget from a static table.
template <class T>
class CommandMap : public CommandTarget {
 public:
  bool OnCmdMsg(uint32_t id) override {
    for (const auto& entry : static_cast<T*>(this)->CommandTable()) {
      if (entry.id == id && entry.handler != nullptr) {
        (static_cast<T*>(this)->*entry.handler)();
        return true;
      }
    }
    return false;
  }
  bool OnUpdateCmdUI(uint32_t id, CmdUI& ui) override {
    for (const auto& entry : static_cast<T*>(this)->CommandTable()) {
      if (entry.id != id) continue;
      if (entry.update != nullptr) {
        (static_cast<T*>(this)->*entry.update)(ui);
      } else {
        ui.Enable(true);
      }
      return true;
    }
    return false;
  }
};

}  // namespace glyph
