#include "commands.h"

namespace glyph::cli {
namespace {

// Notes whether the document enables a command.
class EnabledProbe : public CmdUI {
 public:
  void Enable(bool on) override { enabled = on; }
  void SetCheck(int /*check*/) override {}
  void SetRadio(bool /*on*/) override {}
  bool enabled = false;
};

}  // namespace

void RunSaveCommand(CGlyphcrateDoc& doc, TerminalUi& ui, uint32_t commandId) {
  EnabledProbe probe;
  if (!doc.OnUpdateCmdUI(commandId, probe) || !probe.enabled) {
    ui.Fail("nothing to save under this filter");
    return;
  }
  doc.OnCmdMsg(commandId);
}

}  // namespace glyph::cli
