/*
 * Builds the user's text for each kind of document message, and the one-line summaries of what a
 * load left out. WordingOf picks the wording by message type and passes the fixed texts through
 * the translator, while paths, counts and reasons go in unchanged. When a file gave nothing,
 * OwnProblems and BesidesTheFile split the same load record in two: the first supplies that file's
 * reason, the second what remains for LeftOutSummary. Both must recognise a file's entries in the
 * same way, or a problem would be told twice or lost.
 */
#include "document/message_wording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/overloaded.h"
#include "document/document_texts.h"

namespace glyph {
namespace {

// Limits are divided by this as whole numbers, so a part of a MiB is dropped: 1.5 MiB is shown as
// 1.
constexpr uint64_t kMiB = 1024 * 1024;
// Files named per kind of problem; the rest are counted.
constexpr size_t kListedFiles = 4;

std::string Counted(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

MessageWording Plain(std::string text) { return MessageWording{std::move(text), {}, std::nullopt}; }

// "2 pictures could not be made: icon #2: broken header", of one file.
std::string ProblemText(const FileProblems& file, const char* one, const char* many, const char* what) {
  // The count covers all the failures of the file, but only the first one's reason is given.
  return Counted(file.count, one, many) + ' ' + what + ": " + file.first.message;
}

bool StartsWith(const std::string& text, const std::string& start) {
  // A text shorter than start compares unequal, so no length check is needed.
  return text.compare(0, start.size(), start) == 0;
}

// The reason, then the other files that gave nothing, then what the load left out besides.
template <class Words>
std::string NothingLoadedDetail(const msg::NothingLoaded& m, const Words& words) {
  std::string detail = m.reason;
  if (m.moreFiles > 0) {
    detail += '\n';
    detail += words(text::kNothingLoadedMoreBefore);
    detail += std::to_string(m.moreFiles);
    detail += words(text::kNothingLoadedMoreAfter);
  }
  // The reason above already tells of the file itself, so its share is taken out first; when
  // nothing is left, the line is omitted.
  const msg::PicturesLeftOut besides = BesidesTheFile(m);
  if (!besides.empty()) {
    detail += '\n';
    detail += words(text::kPicturesLeftOut);
    detail += ' ';
    detail += LeftOutSummary(besides);
  }
  return detail;
}

}  // namespace

// Joins the file's notes, resources and failed pictures with "; ". The count of pictures over the
// limit is not looked at, since it is kept for the whole load and not by file; NothingLoadedReason
// adds the file's share itself.
std::string OwnProblems(const msg::PicturesLeftOut& leftOut, const std::string& file) {
  std::string said;
  const auto add = [&said](const std::string& part) {
    if (!said.empty()) said += "; ";
    said += part;
  };
  // Notes are plain strings that name their file only by a leading "path: ", so this prefix both
  // finds them and is cut off. The other two lists carry the path in a field.
  const std::string prefix = file + ": ";
  for (const std::string& note : leftOut.notes) {
    if (StartsWith(note, prefix)) add(note.substr(prefix.size()));
  }
  for (const FileProblems& problems : leftOut.resourcesLeftOut) {
    if (problems.file == file) add(ProblemText(problems, "resource", "resources", "left out"));
  }
  for (const FileProblems& problems : leftOut.picturesFailed) {
    if (problems.file == file) add(ProblemText(problems, "picture", "pictures", "could not be made"));
  }
  return said;
}

msg::PicturesLeftOut BesidesTheFile(const msg::NothingLoaded& nothing) {
  msg::PicturesLeftOut rest = nothing.leftOut;
  const std::string& file = nothing.path;
  // Taking off no more than is there keeps the count from passing below zero.
  rest.overLimit -= std::min(rest.overLimit, nothing.overLimit);
  const std::string prefix = file + ": ";
  const auto before = rest.notes.size();
  std::erase_if(rest.notes, [&prefix](const std::string& note) { return StartsWith(note, prefix); });
  // noteCount can exceed the notes kept as text, so it drops by the number erased and is not set
  // to the new size. With 8 notes kept of 10 and 3 of them this file's, 5 notes and a count of 7
  // remain, and the summary still ends them with "and 2 more".
  rest.noteCount -= std::min(rest.noteCount, before - rest.notes.size());
  const auto ofFile = [&file](const FileProblems& problems) { return problems.file == file; };
  std::erase_if(rest.resourcesLeftOut, ofFile);
  std::erase_if(rest.picturesFailed, ofFile);
  return rest;
}

std::string LeftOutSummary(const msg::PicturesLeftOut& leftOut) {
  std::string summary;
  const auto add = [&summary](const std::string& part) {
    if (!summary.empty()) summary += "; ";
    summary += part;
  };
  // Parts are added only when they have something to say, so an empty record gives an empty
  // string.
  if (leftOut.overLimit > 0) {
    add(Counted(leftOut.overLimit, "picture", "pictures") +
        " skipped: their pixels would pass the limit of " + std::to_string(leftOut.limitBytes / kMiB) +
        " MiB for one open");
  }
  for (const std::string& note : leftOut.notes) add(note);
  // Covers the notes that were counted but not kept as text.
  if (leftOut.noteCount > leftOut.notes.size()) {
    add("and " + std::to_string(leftOut.noteCount - leftOut.notes.size()) + " more");
  }
  const auto addFiles = [&add](const std::vector<FileProblems>& files, const char* one, const char* many,
                               const char* what) {
    // With six files, the first four are named with their first reason and "and 2 more files"
    // follows. Resources and pictures each have their own four.
    for (size_t i = 0; i < files.size() && i < kListedFiles; ++i) {
      const FileProblems& file = files[i];
      add(file.file + ": " + ProblemText(file, one, many, what));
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
    // An empty std::function must not be called, as that would throw; without a translator the
    // text is used as written.
    return translate ? translate(text) : std::string(text);
  };
  // std::visit needs a handler for every alternative of Message, so a new message type does not
  // compile until it is given its wording here.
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
          // "目录不存在: /x/", and on a line of its own why, unless the folder is simply missing.
          [&words](const msg::FolderMissing& m) {
            MessageWording wording = Plain(words(text::kFolderMissing) + m.folder);
            // The empty name is tested first, so errnoValue has no say in that case. ENOENT and 0
            // leave the detail empty, because the main text already says that the folder does not
            // exist.
            if (m.emptyName) wording.detail = words(text::kFolderNameEmpty);
            else if (m.errnoValue == ENOTDIR) wording.detail = words(text::kNotAFolder);
            else if (m.errnoValue != ENOENT && m.errnoValue != 0)
              wording.detail = std::strerror(m.errnoValue);
            return wording;
          },
          // The system's reason is not shown: the folder's text is the program's whole message.
          [&words](const msg::CreateFolderFailed& m) {
            return Plain(words(text::kCreateFolderFailed) + m.folder);
          },
          [&words](const msg::PrefixHasSlash& m) { return Plain(words(text::kPrefixHasSlash) + m.prefix); },
          // "保存失败: 已保存 3 个文件, 共 184 个。", then the first file that failed and why.
          [&words](const msg::SaveFailed& m) {
            // The sentence is put together from translated pieces around the two numbers, so a
            // translation can reword the pieces but cannot swap the numbers.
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
          [&words](const msg::NothingLoaded& m) {
            return MessageWording{words(text::kNothingLoaded) + m.path, NothingLoadedDetail(m, words),
                                  std::nullopt};
          },
          [&words](const msg::CursorsLeftOut& m) {
            return Plain(words(text::kCursorsLeftOut) + std::to_string(m.count));
          },
      },
      message);
}

}  // namespace glyph
