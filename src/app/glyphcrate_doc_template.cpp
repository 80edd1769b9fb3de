/*
 * Builds the UI bridge, document, frame and view on the first open and reuses them for later ones.
 * Create makes them in order of dependence, Destroy takes them down in reverse, and a set frame_
 * is what marks them as built. An open that fails tears them down only if the same call made them.
 */
#include "app/glyphcrate_doc_template.h"

#include <QDir>
#include <QFileInfo>

#include "app/main_frame.h"
#include "app/qt_document_ui.h"
#include "document/glyphcrate_doc.h"
#include "view/glyphcrate_view.h"

namespace glyph {

CGlyphcrateDocTemplate::CGlyphcrateDocTemplate(CWinApp& app) : app_(app) {}

CGlyphcrateDocTemplate::~CGlyphcrateDocTemplate() { Destroy(); }

CFrameWnd* CGlyphcrateDocTemplate::GetFrame() const { return frame_.get(); }

bool CGlyphcrateDocTemplate::Create() {
  ui_ = std::make_unique<QtDocumentUi>(app_);
  document_ = std::make_unique<CGlyphcrateDoc>(*ui_);
  frame_ = std::make_unique<CMainFrame>(app_);
  frame_->PreCreateWindow();
  if (frame_->OnCreate() != 0) {
    Destroy();
    return false;
  }
  view_ = new CGlyphcrateView(*document_, *frame_, frame_.get());
  frame_->SetView(view_);
  ui_->Attach(frame_.get());
  return true;
}

void CGlyphcrateDocTemplate::Destroy() {
  // ui_ is null when nothing was built or Destroy has already run. Detaching comes first so that
  // the UI holds no pointer to the frame while it is being deleted.
  if (ui_) ui_->Attach(nullptr);
  view_ = nullptr;
  frame_.reset();
  document_.reset();
  ui_.reset();
}

bool CGlyphcrateDocTemplate::OpenDocumentFile(const std::optional<std::string>& path, bool makeVisible) {
  const bool created = !frame_;
  if (created && !Create()) return false;
  if (!path) {
    document_->OnNewDocument();
  } else {
    // The document's folder is cut from the path, so it must be a full one.
    const std::string full =
        QDir::cleanPath(QFileInfo(QString::fromStdString(*path)).absoluteFilePath()).toStdString();
    if (!document_->OnOpenDocument(full)) {
      // The document has told the user. A frame made for this file goes again.
      if (created) Destroy();
      return false;
    }
    document_->SetPathName(full, true);
  }
  view_->OnUpdate();
  if (makeVisible) frame_->ActivateFrame();
  return true;
}

}  // namespace glyph
