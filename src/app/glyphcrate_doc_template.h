#pragma once
// The single document template (resource 128): one CGlyphcrateDoc, shown by one
// CGlyphcrateView inside one CMainFrame, for the whole run.
#include <memory>

#include "framework/doc_template.h"

namespace glyph {

class CGlyphcrateDoc;
class CGlyphcrateView;
class CMainFrame;
class CWinApp;
class QtDocumentUi;

class CGlyphcrateDocTemplate : public CDocTemplate {
 public:
  explicit CGlyphcrateDocTemplate(CWinApp& app);
  ~CGlyphcrateDocTemplate() override;

  bool OpenDocumentFile(const std::optional<std::string>& path, bool makeVisible) override;
  CFrameWnd* GetFrame() const override;

  CMainFrame* Frame() const { return frame_.get(); }
  CGlyphcrateDoc* Document() const { return document_.get(); }
  CGlyphcrateView* View() const { return view_; }

 private:
  bool Create();
  void Destroy();

  CWinApp& app_;
  // Destroyed in reverse: the frame (with the view) first, the document, then its UI.
  std::unique_ptr<QtDocumentUi> ui_;
  std::unique_ptr<CGlyphcrateDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
  CGlyphcrateView* view_ = nullptr;  // owned by the frame
};

}  // namespace glyph
