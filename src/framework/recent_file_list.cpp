/*
 * Keeps paths newest first in memory and copies them to and from numbered settings entries. Add
 * and Remove change memory only, so a change outlives the run only after WriteList. ReadList
 * replaces whatever is in memory, so it has to come before the first Add.
 */
#include "framework/recent_file_list.h"

#include <QSettings>
#include <algorithm>

namespace glyph {
namespace {

// Longer paths keep their first folder and as much of the end as fits, file name included.
constexpr size_t kMaxShownChars = 48;

QString Shortened(const QString& path) {
  if (static_cast<size_t>(path.size()) <= kMaxShownChars) return path;
  const qsizetype firstFolderEnd = path.indexOf(QLatin1Char('/'), 1);
  // For "/home/user/..." the slash is found at 5, the head is "/home/" and 48 - 6 - 3 = 39
  // characters remain for the tail.
  const QString head = firstFolderEnd > 0 && firstFolderEnd < 16 ? path.left(firstFolderEnd + 1) : QString();
  const qsizetype room = static_cast<qsizetype>(kMaxShownChars) - head.size() - 3;
  QString tail = path.right(room);
  const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
  // A name longer than room therefore makes the result exceed kMaxShownChars.
  if (path.size() - nameStart > room) tail = path.mid(nameStart);  // never cut the name
  return head + QStringLiteral("...") + tail;
}

}  // namespace

RecentFileList::RecentFileList(std::string section, std::string entryPrefix, int size)
    : section_(std::move(section)), entryPrefix_(std::move(entryPrefix)), size_(std::max(size, 0)) {}

void RecentFileList::Add(const std::string& path) {
  if (size_ == 0 || path.empty()) return;
  // Erasing first keeps path from appearing twice; the comparison is exact, so another spelling of
  // the same file is a separate entry.
  files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
  files_.insert(files_.begin(), path);
  if (files_.size() > static_cast<size_t>(size_)) files_.resize(static_cast<size_t>(size_));
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  files_.erase(files_.begin() + index);
}

std::string RecentFileList::MenuText(int index) const {
  QString shown = Shortened(QString::fromStdString((*this)[index]));
  // Done after shortening, so that the cut cannot split a doubled pair.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return (QStringLiteral("&%1 ").arg(index + 1) + shown).toStdString();
}

void RecentFileList::ReadList(QSettings& settings) {
  files_.clear();
  settings.beginGroup(QString::fromStdString(section_));
  for (int i = 1; i <= size_; ++i) {
    const QString value =
        settings.value(QString::fromStdString(entryPrefix_) + QString::number(i)).toString();
    // Gaps close up: with only entries 1 and 3 stored, they load as indexes 0 and 1, and the next
    // WriteList numbers them 1 and 2.
    if (!value.isEmpty()) files_.push_back(value.toStdString());
  }
  settings.endGroup();
}

void RecentFileList::WriteList(QSettings& settings) const {
  settings.beginGroup(QString::fromStdString(section_));
  settings.remove(QString());  // entries that dropped out must not come back
  for (int i = 0; i < Count(); ++i) {
    settings.setValue(QString::fromStdString(entryPrefix_) + QString::number(i + 1),
                      QString::fromStdString((*this)[i]));
  }
  settings.endGroup();
  settings.sync();
}

}  // namespace glyph
