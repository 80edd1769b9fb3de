// The conversion commands: convert one record (a copy, so that a failure changes nothing),
// then move it between bitmaps and icons. Every handle keeps exactly one owning list.
#include <string>

#include "document/glyphcrate_doc.h"
#include "win32/images/image_handles.h"
#include "writers/conversions.h"

namespace glyph {
namespace {

void ShowConversionFailed(DocumentUi& ui) { ui.ShowMessage(MessageRequest{msg::ConversionFailed{}}); }

void RemoveByHandle(ImageItemList& list, HANDLE32 handle) {
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    if (list.At(i).handle == handle) list.Remove(&list.At(i));
  }
}

}  // namespace

void CGlyphcrateDoc::OnConvertSelectedBitmap() {
  if (selected == nullptr || selected->kind != ImageKind::Bitmap) return;
  if (bitmaps.IndexOf(selected) < 0) return;  // only bitmaps owns bitmap handles
  ImageItem converted = *selected;
  if (!BitmapToIcon(converted)) {
    ShowConversionFailed(ui_);
    return;
  }
  const std::optional<DisplayFilter> filter = CurrentFilter();
  converted.groupIndex = icons.Count();
  icons.Append(converted);
  bitmaps.Remove(selected);
  selected = filter == DisplayFilter::AllImages ? &icons.Back() : nullptr;
  ui_.UpdateAllViews();
}

void CGlyphcrateDoc::OnConvertAllBitmaps() {
  const int32_t before = bitmaps.Count();
  // Appending to icons may move its items: remember the selection by place.
  const int32_t selectedIcon = icons.IndexOf(selected);
  const int32_t selectedStandard = standardIcons.IndexOf(selected);
  for (int32_t i = before - 1; i >= 0; --i) {
    ImageItem converted = bitmaps.At(i);
    if (!BitmapToIcon(converted)) continue;
    converted.groupIndex = icons.Count();
    icons.Append(converted);
    bitmaps.Remove(&bitmaps.At(i));
  }
  if (selectedIcon >= 0) {
    selected = &icons.At(selectedIcon);
  } else if (selectedStandard >= 0) {
    selected = &standardIcons.At(selectedStandard);
  } else {
    selected = nullptr;
  }
  ui_.SetMessageText(msg::ConvertedCount{before - bitmaps.Count()});
  ui_.UpdateAllViews();
}

void CGlyphcrateDoc::OnConvertSelectedIcon() {
  if (selected == nullptr || selected->kind != ImageKind::Icon) return;
  if (icons.IndexOf(selected) < 0 && standardIcons.IndexOf(selected) < 0) return;
  if (!IsBitmapCompatible(*selected)) {
    // Captioned "警告" (warning), with no icon.
    const MessageRequest warning{msg::NotBitmapCompatible{}, MessageButtons::YesNo, MessageIcon::None};
    if (ui_.ShowMessage(warning) != MessageAnswer::Yes) return;
  }
  ImageItem converted = *selected;
  const HICON icon = selected->handle;
  if (!IconToBitmap(converted)) {
    ShowConversionFailed(ui_);
    return;
  }
  converted.groupIndex = icons.Count();
  bitmaps.Append(converted);
  // The icon leaves icons and every standard copy of it, whichever list the selection was
  // in; then no list owns its handle any more.
  selected = nullptr;
  DropIconRecords(icon);
  ui_.UpdateAllViews();
}

void CGlyphcrateDoc::DropIconRecords(HICON icon) {
  RemoveByHandle(icons, icon);
  RemoveByHandle(standardIcons, icon);
  DestroyIcon(icon);
}

void CGlyphcrateDoc::OnUpdateSelectedIsBitmap(CmdUI& cmdUI) {
  cmdUI.Enable(selected != nullptr && selected->kind == ImageKind::Bitmap);
}

void CGlyphcrateDoc::OnUpdateConvertAllBitmaps(CmdUI& cmdUI) {
  const std::optional<DisplayFilter> filter = CurrentFilter();
  cmdUI.Enable(bitmaps.Count() > 0 && filter &&
               (*filter == DisplayFilter::AllImages || *filter == DisplayFilter::BitmapsOnly));
}

}  // namespace glyph
