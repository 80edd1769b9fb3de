#include "framework/resource_tables.h"

#include <QCoreApplication>
#include <QString>

namespace glyph {
namespace {

// The window's language: the text as the installed translators give it (as written, when
// none knows it).
std::string Translated(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

std::optional<std::string_view> StringTable::Find(uint32_t id) const {
  for (const StringEntry& entry : entries_) {
    if (entry.id == id) return std::string_view(entry.text);
  }
  return std::nullopt;
}

std::string StringTable::Load(uint32_t id) const {
  // Find's view is of an entry's whole, terminated text.
  const std::optional<std::string_view> text = Find(id);
  return text ? Translated(kStringTableContext, text->data()) : std::string();
}

std::string StringTable::Prompt(uint32_t id) const {
  const std::string text = Load(id);
  return text.substr(0, text.find('\n'));
}

std::string StringTable::Tooltip(uint32_t id) const {
  const std::string text = Load(id);
  const size_t lineFeed = text.find('\n');
  return lineFeed == std::string::npos ? std::string() : text.substr(lineFeed + 1);
}

QString MenuText(const char* text) { return QCoreApplication::translate(kMenuContext, text); }

}  // namespace glyph
