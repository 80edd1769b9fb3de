/*
 * Prints the document's pictures as tab-separated or JSON lines. ChooseForList turns the selection
 * into flags by list position, and ListItems walks the lists with those flags and skips what was
 * not chosen. The flags hold positions and not pictures, so a list that loses items afterwards no
 * longer fits them. Tab lines gather in one string per list, while JSON lines go to the stream one
 * at a time.
 */
#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>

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
    case ImageListId::Cursors:
      return "cursors";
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

// An id other than the three tested gets the bitmaps' flags; ListOne has already returned if the
// document has no list for the id.
const std::vector<bool>& ChoiceOf(const ListChoice& choice, ImageListId id) {
  if (id == ImageListId::Icons) return choice.icons;
  if (id == ImageListId::StandardIcons) return choice.standardIcons;
  if (id == ImageListId::Cursors) return choice.cursors;
  return choice.bitmaps;
}

// value and a tab after it.
void AppendField(std::string& text, int64_t value) {
  // The longest int64_t takes 20 characters with its sign, so to_chars has room for any value and
  // its error code needs no test.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, written.ptr);
  text += '\t';
}

// The list's tab-separated line for item, the i-th item of the list named name.
void AppendLine(std::string& text, const char* name, int32_t i, const ImageItem& item) {
  text += name;
  text += '\t';
  AppendField(text, i);
  text += KindName(item.kind);
  text += '\t';
  for (const int64_t value : {int64_t{item.width}, int64_t{item.height}, int64_t{item.planes},
                              int64_t{item.bitCount}, int64_t{item.groupIndex}}) {
    AppendField(text, value);
  }
  // The path goes last and unescaped, so a tab in it cannot shift another field.
  text += item.SourcePath();
  text += '\n';
}

void ListOne(const CGlyphcrateDoc& doc, ImageListId id, const ListChoice& choice, bool json,
             std::ostream& out) {
  const ImageItemList* list = doc.ListOf(id);
  if (list == nullptr) return;
  // Unchosen items are left out, never renumbered: a line's number is its place in the list.
  const std::vector<bool>& chosen = ChoiceOf(choice, id);
  // The lines are made as text and written at once: a stream's own number formatting costs
  // more than the rest of a large list together.
  std::string lines;
  for (int32_t i = 0; i < list->Count(); ++i) {
    // A position without a flag counts as chosen. Empty flags therefore list everything, and with
    // 3 flags for 5 items the last two are listed.
    if (static_cast<size_t>(i) < chosen.size() && !chosen[static_cast<size_t>(i)]) continue;
    const ImageItem& item = list->At(i);
    if (json) {
      WriteJsonLine(out, ListName(id), i, KindName(item.kind), item);
      continue;
    }
    AppendLine(lines, ListName(id), i, item);
  }
  out.write(lines.data(), static_cast<std::streamsize>(lines.size()));
}

}  // namespace

ListChoice ChooseForList(const CGlyphcrateDoc& doc, const Options& options) {
  ListChoice choice;
  if (options.selection.Empty()) return choice;
  choice.icons = ChosenItems(options.selection, doc.icons);
  choice.standardIcons = ChosenItems(options.selection, doc.standardIcons);
  // Left empty under this option, so that every bitmap still in the document is listed: SetAside
  // takes the unchosen ones out, and positions noted now would no longer fit.
  if (!options.bitmapsToIcons) choice.bitmaps = ChosenItems(options.selection, doc.bitmaps);
  choice.cursors = ChosenItems(options.selection, doc.cursors);
  return choice;
}

void ListItems(const CGlyphcrateDoc& doc, const Options& options, const ListChoice& choice,
               std::ostream& out) {
  if (!options.filter) {
    for (ImageListId id :
         {ImageListId::Icons, ImageListId::StandardIcons, ImageListId::Bitmaps, ImageListId::Cursors}) {
      ListOne(doc, id, choice, options.json, out);
    }
    return;
  }
  for (ImageListId id : SectionsOf(*options.filter).all()) ListOne(doc, id, choice, options.json, out);
}

}  // namespace glyph::cli
