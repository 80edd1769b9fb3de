#pragma once
// The main frame: menu 128, accelerators 128, toolbar 128 and the five-pane status bar
// around the one view; it takes dropped files for the document and opens the readme.
#include <span>
#include <string>
#include <vector>

#include "commands/command_target.h"
#include "framework/frame_wnd.h"
#include "view/status_sink.h"

namespace glyph {

class CGlyphcrateDoc;
class CGlyphcrateView;
class CStatusBar;
class CToolBar;

class CMainFrame : public CFrameWnd, public StatusSink, public CommandMap<CMainFrame> {
  Q_OBJECT

 public:
  explicit CMainFrame(CWinApp& app);
  ~CMainFrame() override;

  // The window style before the frame is first shown: maximised.
  void PreCreateWindow();
  // Menu, keys, toolbar and status bar, in this order. 0, or -1 when one of them cannot be
  // made: then the frame cannot be used and the program ends.
  int OnCreate();

  // The view fills the frame and becomes its active view.
  void SetView(CGlyphcrateView* view);
  CGlyphcrateView* GetActiveView() const { return view_; }
  CGlyphcrateDoc* GetActiveDocument() const;

  CommandTarget* ActiveViewTarget() const override;
  CommandTarget* ActiveDocumentTarget() const override;
  CommandTarget* FrameTarget() override { return this; }

  // The view's status texts (StatusSink): pane 0 is the message pane.
  void SetMessageText(const std::string& utf8) override;
  void SetPaneText(int pane, const std::string& utf8) override;

  // F1: "Readme.rtf" from the program's data folder (share/glyphcrate of an installed tree,
  // the data folder of a build tree), opened by the desktop; nothing is said
  // when it is missing.
  void OnHelpReadme();
  void OnDropFiles(const std::vector<std::string>& paths) override;

  static std::span<const CommandEntry<CMainFrame>> CommandTable();

  CStatusBar* statusBar = nullptr;
  CToolBar* toolBar = nullptr;

 private:
  CGlyphcrateView* view_ = nullptr;
};

}  // namespace glyph
