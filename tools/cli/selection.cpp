/*
 * Reads the selection options and picks the items they ask for. TakeSelectionOption checks a value
 * and adds it to a Selection; ChosenItems tests every item of a list against that and, for
 * --largest, keeps one item per group. The result is one flag per list position, so it holds just
 * as long as the list keeps its order and length. SetAside uses those flags to split the
 * document's lists, moving what was not chosen into held_.
 */
#include "selection.h"

#include <charconv>
#include <map>
#include <tuple>

namespace glyph::cli {
namespace {

// A whole number in decimal or, after "0x", in hex, no greater than max.
std::optional<uint32_t> Number(std::string_view text, uint32_t max) {
  int base = 10;
  // A bare "0x" keeps base 10 and is then refused, as reading stops at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // For an unsigned value from_chars takes no sign or space and stops at the first character that
  // is no digit, so "-1" and "12a" fail here, as does a number too big for 32 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
    return std::nullopt;
  }
  return value;
}

// ASCII letters alone are folded, whatever the locale; the bytes of other UTF-8 characters must
// match exactly.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool NameMatches(const ResourceId& id, const std::string& wanted) {
  switch (id.kind) {
    case ResourceId::Kind::Number:
      // A numbered resource answers to "#101" or "#0x65", not to a plain "101". Text that is no
      // number gives an empty optional, which equals no id.
      return wanted.size() > 1 && wanted[0] == '#' &&
             Number(std::string_view(wanted).substr(1), 0xFFFF) == id.number;
    case ResourceId::Kind::Text:
      return SameName(id.Text(), wanted);
    case ResourceId::Kind::None:
      break;
  }
  return false;
}

// Icon directories store 256 as 0; a size given as 256 finds those too.
uint32_t Side(uint16_t side) { return side == 0 ? 256 : side; }

template <class T, class Fn>
bool AnyOf(const std::vector<T>& wanted, Fn&& matches) {
  // An option that was not given limits nothing.
  if (wanted.empty()) return true;
  for (const T& value : wanted) {
    if (matches(value)) return true;
  }
  return false;
}

bool Matches(const Selection& s, const ImageItem& item) {
  const ImageOrigin& origin = item.origin;
  // A bitmap is named by its own resource name, an icon by the group that lists it.
  const ResourceId& name = item.kind == ImageKind::Bitmap ? origin.name : origin.group;
  // Values of one option are alternatives, while different options must all hold: type icon with
  // sizes 16 and 32 takes icons of either size. Language is tested only on pictures with a
  // resource type, so asking for language 0 does not bring in the others.
  return AnyOf(s.kinds, [&](ImageKind kind) { return item.kind == kind; }) &&
         AnyOf(s.names, [&](const std::string& wanted) { return NameMatches(name, wanted); }) &&
         AnyOf(s.languages,
               [&](uint16_t language) { return origin.resourceType != 0 && origin.language == language; }) &&
         AnyOf(s.indexes, [&](int32_t index) { return origin.indexInGroup == index; }) &&
         AnyOf(s.sizes,
               [&](Selection::Size size) {
                 return Side(item.width) == Side(size.width) && Side(item.height) == Side(size.height);
               }) &&
         AnyOf(s.depths, [&](uint16_t depth) { return item.bitCount == depth; });
}

// Larger area first, then the greater depth.
bool Beats(const ImageItem& a, const ImageItem& b) {
  // Side counts a stored 0 as 256, so a 0 by 0 entry has 65536 pixels and beats a 128 by 128 one
  // with 16384.
  const uint64_t areaA = uint64_t{Side(a.width)} * Side(a.height);
  const uint64_t areaB = uint64_t{Side(b.width)} * Side(b.height);
  if (areaA != areaB) return areaA > areaB;
  return a.bitCount > b.bitCount;
}

std::optional<Selection::Size> SizeNamed(std::string_view text) {
  // The first x splits the text, so "48" means 48 by 48 and "32x16" gives both sides. A width in
  // hex cannot be written: "0x20" reads as 0 by 20 and is refused.
  const size_t x = text.find_first_of("xX");
  const std::optional<uint32_t> width = Number(text.substr(0, x), 0xFFFF);
  const std::optional<uint32_t> height = x == std::string_view::npos ? width
                                                                     : Number(text.substr(x + 1), 0xFFFF);
  if (!width || !height || *width == 0 || *height == 0) return std::nullopt;
  return Selection::Size{static_cast<uint16_t>(*width), static_cast<uint16_t>(*height)};
}

void MoveUnchosen(const Selection& selection, ImageItemList& list, ImageItemList& aside) {
  // The flags go by position, so they are made before anything moves. Both parts keep their order,
  // but kept items close up and get new positions.
  const std::vector<bool> chosen = ChosenItems(selection, list);
  ImageItemList kept;
  for (int32_t i = 0; i < list.Count(); ++i)
    (chosen[static_cast<size_t>(i)] ? kept : aside).Append(list.At(i));
  list = std::move(kept);
}

}  // namespace

bool IsSelectionOption(std::string_view name) {
  return SelectionOptionWantsValue(name) || name == "--largest";
}

bool SelectionOptionWantsValue(std::string_view name) {
  return name == "--type" || name == "--name" || name == "--language" || name == "--index" ||
         name == "--size" || name == "--depth";
}

// An empty result means that the name is no selection option. False means a bad value: why is set
// and selection is unchanged. True means it was taken, and a repeated option adds a further value.
std::optional<bool> TakeSelectionOption(Selection& selection, std::string_view name, const std::string& value,
                                        std::string& why) {
  if (name == "--type") {
    if (value == "icon") {
      selection.kinds.push_back(ImageKind::Icon);
    } else if (value == "bitmap") {
      selection.kinds.push_back(ImageKind::Bitmap);
    } else if (value == "cursor") {
      selection.kinds.push_back(ImageKind::Cursor);
    } else {
      why = "unknown --type: " + value + " (icon, bitmap or cursor)";
      return false;
    }
  } else if (name == "--name") {
    // A leading # is reserved for numbers, so "#" alone or "#abc" is refused here rather than
    // matching nothing later.
    if (value.empty() || (value[0] == '#' && !Number(std::string_view(value).substr(1), 0xFFFF))) {
      why = "unsound --name: '" + value + "' (a name, or #N for a number up to 65535)";
      return false;
    }
    selection.names.push_back(value);
  } else if (name == "--language") {
    const std::optional<uint32_t> language = Number(value, 0xFFFF);
    if (!language) {
      why = "unsound --language: " + value + " (a number up to 65535 or 0xFFFF)";
      return false;
    }
    selection.languages.push_back(static_cast<uint16_t>(*language));
  } else if (name == "--index") {
    // The limit is the largest int32_t, so the cast below cannot turn negative.
    const std::optional<uint32_t> index = Number(value, 0x7FFFFFFF);
    if (!index) {
      why = "unsound --index: " + value + " (a number from 0)";
      return false;
    }
    selection.indexes.push_back(static_cast<int32_t>(*index));
  } else if (name == "--size") {
    const std::optional<Selection::Size> size = SizeNamed(value);
    if (!size) {
      why = "unsound --size: " + value + " (N or WxH, from 1)";
      return false;
    }
    selection.sizes.push_back(*size);
  } else if (name == "--depth") {
    const std::optional<uint32_t> depth = Number(value, 32);
    if (!depth || *depth == 0) {
      why = "unsound --depth: " + value + " (bits per pixel, 1 to 32)";
      return false;
    }
    selection.depths.push_back(static_cast<uint16_t>(*depth));
  } else if (name == "--largest") {
    selection.largest = true;
  } else {
    return std::nullopt;
  }
  return true;
}

std::vector<bool> ChosenItems(const Selection& selection, const ImageItemList& list) {
  std::vector<bool> chosen(static_cast<size_t>(list.Count()));
  for (int32_t i = 0; i < list.Count(); ++i) chosen[static_cast<size_t>(i)] = Matches(selection, list.At(i));
  if (!selection.largest) return chosen;
  // A group: the icons one group resource or one icon file lists; every bitmap stands alone.
  using GroupKey = std::tuple<std::string_view, int32_t, int32_t>;
  // The keys hold views of the source paths, not copies, so the list must not change while this
  // map is in use.
  std::map<GroupKey, int32_t> best;
  for (int32_t i = 0; i < list.Count(); ++i) {
    // The other options come first: with depth 8, the largest is sought among a group's 8-bit
    // pictures alone, even if it has a bigger one at 32 bits.
    if (!chosen[static_cast<size_t>(i)]) continue;
    const ImageItem& item = list.At(i);
    // A bitmap's own position makes its key unique, so bitmaps never compete, even from one file.
    // Icons and cursors share -1 and compete within their path and group.
    const GroupKey key{item.SourcePath(), item.groupIndex, item.kind == ImageKind::Bitmap ? i : -1};
    const auto [at, added] = best.try_emplace(key, i);
    // On a full tie neither beats the other, and the earlier item stays. Of 32 by 32 at 4 bits, 32
    // by 32 at 32 bits and 16 by 16, the second wins.
    if (!added && Beats(item, list.At(at->second))) at->second = i;
  }
  std::fill(chosen.begin(), chosen.end(), false);
  for (const auto& [key, index] : best) chosen[static_cast<size_t>(index)] = true;
  return chosen;
}

SetAside::SetAside(CGlyphcrateDoc& doc, const Selection& selection, bool bitmapsOnly) : held_(doc) {
  if (selection.Empty()) return;
  MoveUnchosen(selection, doc.bitmaps, held_.bitmaps);
  // The other lists stay whole here, so the positions that the list command prints for them do not
  // shift.
  if (bitmapsOnly) return;
  MoveUnchosen(selection, doc.icons, held_.icons);
  MoveUnchosen(selection, doc.standardIcons, held_.standardIcons);
  MoveUnchosen(selection, doc.cursors, held_.cursors);
  doc.selected = nullptr;
}

}  // namespace glyph::cli
