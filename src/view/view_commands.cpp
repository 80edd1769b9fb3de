// The view's commands: the five display filters, copying and the feedback page.
#include "document/glyphcrate_doc.h"
#include "commands/command_ids.h"
#include "framework/shell_execute.h"
#include "view/glyphcrate_view.h"

namespace glyph {

void CGlyphcrateView::SetFilter(DisplayFilter filter) {
  // The same steps also when the filter is already the active one.
  displayFilter = static_cast<int32_t>(filter);
  document_.selected = nullptr;
  // The new summary replaces the empty text at the next paint or idle time.
  status_.SetMessageText(std::string());
  UpdateLayout();
}

void CGlyphcrateView::OnViewAllImages() { SetFilter(DisplayFilter::AllImages); }
void CGlyphcrateView::OnViewStandardIcons() { SetFilter(DisplayFilter::StandardIconsOnly); }
void CGlyphcrateView::OnViewAllIcons() { SetFilter(DisplayFilter::IconsOnly); }
void CGlyphcrateView::OnViewAllBitmaps() { SetFilter(DisplayFilter::BitmapsOnly); }
void CGlyphcrateView::OnViewAllCursors() { SetFilter(DisplayFilter::CursorsOnly); }

void CGlyphcrateView::OnUpdateViewAllImages(CmdUI& cmdUI) {
  cmdUI.SetRadio(displayFilter == static_cast<int32_t>(DisplayFilter::AllImages));
}

void CGlyphcrateView::OnUpdateViewStandardIcons(CmdUI& cmdUI) {
  cmdUI.SetRadio(displayFilter == static_cast<int32_t>(DisplayFilter::StandardIconsOnly));
  cmdUI.Enable(document_.standardIcons.Count() > 0);
}

void CGlyphcrateView::OnUpdateViewAllIcons(CmdUI& cmdUI) {
  cmdUI.SetRadio(displayFilter == static_cast<int32_t>(DisplayFilter::IconsOnly));
  cmdUI.Enable(document_.icons.Count() > 0);
}

void CGlyphcrateView::OnUpdateViewAllBitmaps(CmdUI& cmdUI) {
  cmdUI.SetRadio(displayFilter == static_cast<int32_t>(DisplayFilter::BitmapsOnly));
  cmdUI.Enable(document_.bitmaps.Count() > 0);
}

void CGlyphcrateView::OnUpdateViewAllCursors(CmdUI& cmdUI) {
  cmdUI.SetRadio(displayFilter == static_cast<int32_t>(DisplayFilter::CursorsOnly));
  cmdUI.Enable(document_.cursors.Count() > 0);
}

void CGlyphcrateView::OnEditCopy() {
  // Disabled while nothing is selected; a refusal shows nothing.
  if (document_.selected != nullptr) (void)CopyItemToClipboard(this, *document_.selected);
}

void CGlyphcrateView::OnUpdateEditCopy(CmdUI& cmdUI) { cmdUI.Enable(document_.selected != nullptr); }

void CGlyphcrateView::OnHelpFeedback() {
  // A failure to open the page shows nothing.
  (void)ShellExecute(GLYPHCRATE_FEEDBACK_PAGE);
}

std::span<const CommandEntry<CGlyphcrateView>> CGlyphcrateView::CommandTable() {
  using V = CGlyphcrateView;
  static const CommandEntry<V> table[] = {
      {cmd::ID_VIEW_ALL_IMAGES, &V::OnViewAllImages, &V::OnUpdateViewAllImages},
      {cmd::ID_VIEW_STANDARD_ICONS, &V::OnViewStandardIcons, &V::OnUpdateViewStandardIcons},
      {cmd::ID_VIEW_ALL_ICONS, &V::OnViewAllIcons, &V::OnUpdateViewAllIcons},
      {cmd::ID_VIEW_ALL_BITMAPS, &V::OnViewAllBitmaps, &V::OnUpdateViewAllBitmaps},
      {cmd::ID_VIEW_ALL_CURSORS, &V::OnViewAllCursors, &V::OnUpdateViewAllCursors},
      {cmd::ID_EDIT_COPY, &V::OnEditCopy, &V::OnUpdateEditCopy},
      {cmd::ID_HELP_FEEDBACK, &V::OnHelpFeedback, nullptr},
  };
  return table;
}

}  // namespace glyph
