/*
 * Writes one picture as one line of JSON, field by field, straight to the stream. Text passes
 * through JsonString for its quotes and escapes, and resource ids through Resource, which gives a
 * number, a string or null by kind. No state is kept between calls.
 */
#include "json_lines.h"

#include <ostream>

#include "model/utf8_text.h"

namespace glyph::cli {
namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string Resource(const ResourceId& id) {
  switch (id.kind) {
    case ResourceId::Kind::Number:
      return std::to_string(id.number);
    case ResourceId::Kind::Text:
      return JsonString(id.Text());
    case ResourceId::Kind::None:
      break;
  }
  return "null";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      // A length of 0 means that no valid sequence starts here. That one byte is replaced and the
      // scan goes on at the next, so a bad byte does not swallow good text after it.
      const size_t length = Utf8SequenceLength(text, at);
      if (length == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        ++at;
      } else {
        out.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    ++at;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

void WriteJsonLine(std::ostream& out, const char* list, int32_t index, const char* kind,
                   const ImageItem& item) {
  const ImageOrigin& origin = item.origin;
  // Language 0 is a real value for a resource, so a picture without a resource type gets null for
  // type and language, not 0.
  const bool inModule = origin.resourceType != 0;
  out << "{\"list\":" << JsonString(list) << ",\"index\":" << index << ",\"kind\":" << JsonString(kind)
      << ",\"width\":" << item.width << ",\"height\":" << item.height << ",\"planes\":" << item.planes
      << ",\"bitCount\":" << item.bitCount << ",\"groupIndex\":" << item.groupIndex
      << ",\"sourcePath\":" << JsonString(item.SourcePath())
      << ",\"resourceType\":" << (inModule ? std::to_string(origin.resourceType) : "null")
      << ",\"resourceName\":" << Resource(origin.name)
      << ",\"language\":" << (inModule ? std::to_string(origin.language) : "null")
      << ",\"group\":" << Resource(origin.group)
      << ",\"indexInGroup\":" << (origin.indexInGroup >= 0 ? std::to_string(origin.indexInGroup) : "null")
      << ",\"png\":" << (origin.storedAsPng ? "true" : "false");
  // The fields so far are in every line, some with null where they do not apply; those below are
  // left out instead, so a reader must allow for their absence.
  if (item.kind == ImageKind::Cursor)
    out << ",\"hotspotX\":" << item.hotspotX << ",\"hotspotY\":" << item.hotspotY;
  // A frame of an animated cursor: its frame and how long it is shown, in jiffies (1/60 s).
  if (origin.animationFrame >= 0)
    out << ",\"frame\":" << origin.animationFrame << ",\"rate\":" << origin.frameRate;
  out << "}\n";
}

}  // namespace glyph::cli
