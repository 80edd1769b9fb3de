/*
 * Builds the full output path of each file in a batch save. ForItem and ForGroup pick the base
 * name, either the picture's number or SourceName's text made from its origin, and Named turns
 * that into a path with the dialog's folder and prefix. Text taken from files and modules passes
 * through SafeFileNamePart first. In source mode the namer remembers what it gave out, so one
 * instance must serve the whole batch.
 */
#include "document/batch_file_names.h"

#include "document/path_text.h"
#include "document/save_images_dlg.h"
#include "formats/modules/resource_types.h"
#include "model/utf8_text.h"

namespace glyph {
namespace {

// File systems allow 255 bytes per name: room for the prefix, a "-N" that keeps a name
// unique and the extension.
constexpr size_t kMaxSourceNameBytes = 200;
// A stem and a group name at full length take 96 + 1 + 96 + 1 = 194 bytes, which leaves six digits
// for the index within kMaxSourceNameBytes.
constexpr size_t kMaxPartBytes = 96;

bool RefusedByFileSystems(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

std::string Describe(const ResourceId& id) {
  return id.kind == ResourceId::Kind::Number ? std::to_string(id.number) : std::string(id.Text());
}

std::string Stem(std::string_view path) {
  std::string_view name = path.substr(FileNameOffset(path));
  const size_t dot = name.rfind('.');
  // A dot in first place starts no extension: ".ico" stays whole, while "a.b.dll" gives "a.b".
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return SafeFileNamePart(name, kMaxPartBytes);
}

}  // namespace

std::string SafeFileNamePart(std::string_view text, size_t maxBytes) {
  std::string safe;
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      // Only ASCII bytes are tested singly; longer UTF-8 sequences are copied whole below, so no
      // character is split.
      safe += RefusedByFileSystems(c) || (c == '.' && at == 0) ? '_' : static_cast<char>(c);
      ++at;
    } else if (const size_t length = Utf8SequenceLength(text, at); length > 0) {
      safe.append(text.substr(at, length));
      at += length;
    } else {
      safe += '_';
      ++at;
    }
  }
  safe.resize(Utf8PrefixLength(safe, maxBytes));
  return safe.empty() ? "_" : safe;
}

std::string SourceName(const ImageItem& item, bool wholeGroup) {
  const ImageOrigin& origin = item.origin;
  std::string name = Stem(item.SourcePath());
  const auto add = [&name](const std::string& part) { name += '-' + SafeFileNamePart(part, kMaxPartBytes); };
  if ((origin.resourceType == RT_ICON || origin.resourceType == RT_CURSOR) &&
      origin.group.kind != ResourceId::Kind::None) {
    add(Describe(origin.group));
    if (!wholeGroup) add(std::to_string(origin.indexInGroup));
  } else if (origin.resourceType == RT_BITMAP) {
    add(Describe(origin.name));
  } else if (origin.resourceType == 0 && origin.indexInGroup >= 0 && !wholeGroup) {
    add(std::to_string(origin.indexInGroup));
  }
  return name;
}

// Keeps a reference: the dialog must outlive the namer.
BatchFileNamer::BatchFileNamer(const CSaveImagesDlg& dialog) : dialog_(dialog) {}

std::string BatchFileNamer::ForItem(const ImageItem& item, int32_t number, std::string_view extension) {
  if (dialog_.names == BatchNames::Numbers) return Named(std::to_string(number), extension);
  return Named(SourceName(item, false), extension);
}

std::string BatchFileNamer::ForGroup(const ImageItem& first, int32_t number) {
  // An animated cursor's group is an animated cursor file.
  const char* extension = first.kind != ImageKind::Cursor    ? ".ico"
                          : first.origin.animationFrame >= 0 ? ".ani"
                                                             : ".cur";
  if (dialog_.names == BatchNames::Numbers) return Named(std::to_string(number), extension);
  return Named(SourceName(first, true), extension);
}

std::string BatchFileNamer::Named(std::string name, std::string_view extension) {
  if (dialog_.names == BatchNames::Source) {
    // Two pictures of one batch never share a file: the later one gets -2, -3, ...
    name.resize(Utf8PrefixLength(name, kMaxSourceNameBytes));
    std::string unique = name;
    // The extension is part of the key, so "app-1.ico" and "app-1.cur" both keep their name. A
    // third "app-1.ico" finds "app-1" and "app-1-2" taken and becomes "app-1-3".
    for (int copy = 2; !used_.insert(unique + std::string(extension)).second; ++copy) {
      unique = name + '-' + std::to_string(copy);
    }
    name = unique;
  }
  // Nothing is put between the parts, so folder must already end in '/'.
  return dialog_.folder + dialog_.prefix + name + std::string(extension);
}

}  // namespace glyph
