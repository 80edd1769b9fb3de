#include "document/message_wording.h"

#include "base/overloaded.h"
#include "document/document_texts.h"

namespace glyph {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;
// Files named per kind of problem; the rest are counted.
constexpr size_t kListedFiles = 4;

std::string Counted(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

MessageWording Plain(std::string text) { return MessageWording{std::move(text), {}, std::nullopt}; }

}  // namespace

std::string LeftOutSummary(const msg::PicturesLeftOut& leftOut) {
  std::string summary;
  const auto add = [&summary](const std::string& part) {
    if (!summary.empty()) summary += "; ";
    summary += part;
  };
  if (leftOut.overLimit > 0) {
    add(Counted(leftOut.overLimit, "picture", "pictures") +
        " skipped: their pixels would pass the limit of " + std::to_string(leftOut.limitBytes / kMiB) +
        " MiB for one open");
  }
  for (const std::string& note : leftOut.notes) add(note);
  if (leftOut.noteCount > leftOut.notes.size()) {
    add("and " + std::to_string(leftOut.noteCount - leftOut.notes.size()) + " more");
  }
  const auto addFiles = [&add](const std::vector<FileProblems>& files, const char* one, const char* many,
                               const char* what) {
    for (size_t i = 0; i < files.size() && i < kListedFiles; ++i) {
      const FileProblems& file = files[i];
      add(file.file + ": " + Counted(file.count, one, many) + ' ' + what + ": " + file.first.message);
    }
    if (files.size() > kListedFiles) {
      add("and " + Counted(static_cast<int64_t>(files.size() - kListedFiles), "more file", "more files"));
    }
  };
  addFiles(leftOut.resourcesLeftOut, "resource", "resources", "left out");
  addFiles(leftOut.picturesFailed, "picture", "pictures", "could not be made");
  return summary;
}

MessageWording WordingOf(const Message& message, const TextTranslator& translate) {
  const auto words = [&translate](const char* text) {
    return translate ? translate(text) : std::string(text);
  };
  return std::visit(
      Overloaded{
          [&words](const msg::ClearQuestion&) { return Plain(words(text::kClearQuestion)); },
          [&words](const msg::ConversionFailed&) { return Plain(words(text::kConversionFailed)); },
          [&words](const msg::NotBitmapCompatible&) {
            return MessageWording{words(text::kNotBitmapCompatible), {}, words(text::kWarningCaption)};
          },
          [&words](const msg::ConvertedCount& m) {
            return Plain(words(text::kConvertedCount) + std::to_string(m.count));
          },
          [&words](const msg::FolderMissing& m) { return Plain(words(text::kFolderMissing) + m.folder); },
          // The system's reason is not shown: the folder's text is the program's whole message.
          [&words](const msg::CreateFolderFailed& m) {
            return Plain(words(text::kCreateFolderFailed) + m.folder);
          },
          [&words](const msg::PrefixHasSlash& m) { return Plain(words(text::kPrefixHasSlash) + m.prefix); },
          // "保存失败: 已保存 3 个文件, 共 184 个。", then the first file that failed and why.
          [&words](const msg::SaveFailed& m) {
            return Plain(words(text::kSaveFailed) + words(text::kSavedCountBefore) +
                         std::to_string(m.written) + words(text::kSavedCountMiddle) +
                         std::to_string(m.attempted) + words(text::kSavedCountAfter) + "\n" +
                         m.firstFailedPath + ": " + m.firstReason);
          },
          [&words](const msg::CannotOpenFile& m) {
            return MessageWording{words(text::kCannotOpenFile) + m.path, m.reason, std::nullopt};
          },
          [&words](const msg::PicturesLeftOut& m) {
            return MessageWording{words(text::kPicturesLeftOut), LeftOutSummary(m), std::nullopt};
          },
      },
      message);
}

}  // namespace glyph
