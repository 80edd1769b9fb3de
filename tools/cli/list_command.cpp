#include <ostream>

#include "commands.h"
#include "json_lines.h"

namespace glyph::cli {
namespace {

const char* ListName(ImageListId id) {
  switch (id) {
    case ImageListId::Icons:
      return "icons";
    case ImageListId::StandardIcons:
      return "standard";
    case ImageListId::Bitmaps:
      return "bitmaps";
    case ImageListId::None:
      break;
  }
  return "";
}

const char* KindName(ImageKind kind) {
  switch (kind) {
    case ImageKind::Bitmap:
      return "Bitmap";
    case ImageKind::Icon:
      return "Icon";
    case ImageKind::Cursor:
      return "Cursor";
  }
  return "";
}

void ListOne(const CGlyphcrateDoc& doc, ImageListId id, bool json, std::ostream& out) {
  const ImageItemList* list = doc.ListOf(id);
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const ImageItem& item = list->At(i);
    if (json) {
      WriteJsonLine(out, ListName(id), i, KindName(item.kind), item);
      continue;
    }
    out << ListName(id) << '\t' << i << '\t' << KindName(item.kind) << '\t' << item.width << '\t'
        << item.height << '\t' << item.planes << '\t' << item.bitCount << '\t' << item.groupIndex
        << '\t' << item.SourcePath() << '\n';
  }
}

}  // namespace

void ListItems(const CGlyphcrateDoc& doc, const Options& options, std::ostream& out) {
  if (!options.filter) {
    for (ImageListId id : {ImageListId::Icons, ImageListId::StandardIcons, ImageListId::Bitmaps}) {
      ListOne(doc, id, options.json, out);
    }
    return;
  }
  for (ImageListId id : SectionsOf(*options.filter).both()) ListOne(doc, id, options.json, out);
}

}  // namespace glyph::cli
