#pragma once
// What the document says to the user, as an id and its arguments, never as finished text:
// the window words each message in the program's own language, the command-line tool in
// English, both from the same values. Plain types only, so that any layer may carry them.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/bytes/result.h"

namespace glyph {

// Every message of the document, in the order of the alternatives of Message.
enum class MessageId : uint8_t {
  ClearQuestion,        // whether to clear what is loaded before a load
  ConversionFailed,     // a conversion of the selected picture failed
  NotBitmapCompatible,  // whether to convert an icon that a bitmap cannot hold whole
  ConvertedCount,       // the status line after converting all bitmaps
  FolderMissing,        // the batch dialog's folder does not exist
  CreateFolderFailed,   // the batch dialog's folder could not be made
  PrefixHasSlash,       // the batch dialog's prefix holds a '/'
  SaveFailed,           // a save command wrote fewer files than it should
  CannotOpenFile,       // a picture file or document cannot be opened for reading
  PicturesLeftOut,      // a load left pictures out
  NothingLoaded,        // files of a load gave no picture at all
  CursorsLeftOut,       // the status line after one icon file was saved of icons shown beside cursors
};
inline constexpr size_t kMessageIdCount = 12;

// Pictures of one file that could not be made, or resources of one module that its reader
// left out: how many, and the first reason.
struct FileProblems {
  std::string file;
  int32_t count = 0;
  Error first{};
};

// The arguments of each message.
namespace msg {

struct ClearQuestion {
  static constexpr MessageId kId = MessageId::ClearQuestion;
};
struct ConversionFailed {
  static constexpr MessageId kId = MessageId::ConversionFailed;
};
struct NotBitmapCompatible {
  static constexpr MessageId kId = MessageId::NotBitmapCompatible;
};
struct ConvertedCount {
  static constexpr MessageId kId = MessageId::ConvertedCount;
  int32_t count = 0;
};
struct FolderMissing {
  static constexpr MessageId kId = MessageId::FolderMissing;
  std::string folder;       // as the dialog tested it: trimmed, with its final '/'
  int errnoValue = ENOENT;  // why: ENOTDIR for something that is no folder, or the system's reason
  bool emptyName = false;   // nothing is left of the name once its final '/' are removed
};
struct CreateFolderFailed {
  static constexpr MessageId kId = MessageId::CreateFolderFailed;
  std::string folder;
  int errnoValue = 0;  // the system's reason, 0 when unknown
};
struct PrefixHasSlash {
  static constexpr MessageId kId = MessageId::PrefixHasSlash;
  std::string prefix;
};
struct SaveFailed {
  static constexpr MessageId kId = MessageId::SaveFailed;
  int32_t written = 0;
  int32_t attempted = 0;
  std::string firstFailedPath;
  std::string firstReason;  // the writer's reason for that file
};
struct CannotOpenFile {
  static constexpr MessageId kId = MessageId::CannotOpenFile;
  std::string path;
  std::string reason;  // in the system's words ("No such file or directory", "is a folder")
};
struct PicturesLeftOut {
  static constexpr MessageId kId = MessageId::PicturesLeftOut;
  // Pictures skipped because their pixels would pass the limit of one open.
  int32_t overLimit = 0;
  uint64_t limitBytes = 0;
  // The readers' own notes, each naming its file first: the first few of noteCount.
  std::vector<std::string> notes;
  size_t noteCount = 0;
  // Per module, in load order: the resources its reader left out.
  std::vector<FileProblems> resourcesLeftOut;
  // Per file, in load order: the pictures it names that could not be made.
  std::vector<FileProblems> picturesFailed;

  bool empty() const {
    return overLimit == 0 && noteCount == 0 && resourcesLeftOut.empty() && picturesFailed.empty();
  }
};
// Shown in place of PicturesLeftOut after a load one of whose files gave no picture, so that
// one load gives one message.
struct NothingLoaded {
  static constexpr MessageId kId = MessageId::NothingLoaded;
  // The first file of the load that gave no picture, and why, in the readers' words.
  std::string path;
  std::string reason;
  // Further files of the same load that gave none.
  int32_t moreFiles = 0;
  // Everything the load left out, as PicturesLeftOut would have said it; what it says of
  // path itself is already in reason.
  PicturesLeftOut leftOut;
  // Of leftOut.overLimit, the pictures of path.
  int32_t overLimit = 0;
};

// An icon file holds no hotspots: the cursors shown beside the icons saved were not saved.
struct CursorsLeftOut {
  static constexpr MessageId kId = MessageId::CursorsLeftOut;
  int32_t count = 0;
};

}  // namespace msg

using Message =
    std::variant<msg::ClearQuestion, msg::ConversionFailed, msg::NotBitmapCompatible, msg::ConvertedCount,
                 msg::FolderMissing, msg::CreateFolderFailed, msg::PrefixHasSlash, msg::SaveFailed,
                 msg::CannotOpenFile, msg::PicturesLeftOut, msg::NothingLoaded, msg::CursorsLeftOut>;

namespace message_detail {
template <size_t... I>
constexpr bool InIdOrder(std::index_sequence<I...>) {
  return ((std::variant_alternative_t<I, Message>::kId == static_cast<MessageId>(I)) && ...);
}
}  // namespace message_detail
static_assert(std::variant_size_v<Message> == kMessageIdCount, "one alternative per message id");
static_assert(message_detail::InIdOrder(std::make_index_sequence<kMessageIdCount>{}),
              "the alternatives of Message stand in the order of MessageId");

inline MessageId IdOf(const Message& message) { return static_cast<MessageId>(message.index()); }

enum class MessageButtons : uint8_t { Ok, YesNo };
enum class MessageIcon : uint8_t { None, Question, Warning, Error };
enum class MessageAnswer : uint8_t { Ok, Yes, No };

// A modal message box: what it says, its buttons and its icon. Its caption and any reason
// under its text follow from the message.
struct MessageRequest {
  Message message;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;

  MessageId id() const { return IdOf(message); }
};

}  // namespace glyph
