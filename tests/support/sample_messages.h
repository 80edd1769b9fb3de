/*
 * Builds a fixed, fully filled message for a given id, so that a test can loop over the ids and
 * word each one without setting up a real failure. A single switch picks the message type and
 * returns it as the common Message. Nothing is read from disk and no state is kept, so the same id
 * gives the same message on each call.
 */
#pragma once
// One message of each id, every argument filled, for the tests that word them all.
#include <cerrno>

#include "commands/message_request.h"

namespace glyph::test {

inline Message SampleMessage(MessageId id) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point at
  // an id added without a sample.
  switch (id) {
    case MessageId::ClearQuestion:
      return msg::ClearQuestion{};
    case MessageId::ConversionFailed:
      return msg::ConversionFailed{};
    case MessageId::NotBitmapCompatible:
      return msg::NotBitmapCompatible{};
    case MessageId::ConvertedCount:
      return msg::ConvertedCount{3};
    case MessageId::FolderMissing:
      return msg::FolderMissing{"/out/x/"};
    case MessageId::CreateFolderFailed:
      return msg::CreateFolderFailed{"/out/a/b/", ENOENT};
    case MessageId::PrefixHasSlash:
      return msg::PrefixHasSlash{"../p"};
    case MessageId::SaveFailed:
      return msg::SaveFailed{3, 184, "/out/4.ico", "Permission denied"};
    case MessageId::CannotOpenFile:
      return msg::CannotOpenFile{"/in/a.bmp", "No such file or directory"};
    case MessageId::PicturesLeftOut: {
      msg::PicturesLeftOut leftOut;
      leftOut.overLimit = 2;
      // 64 shifted left by 20 is 67,108,864 bytes, that is 64 MiB.
      leftOut.limitBytes = 64ull << 20;
      leftOut.notes = {"/in/b.dll: bitmap #1: out of memory"};
      leftOut.noteCount = 1;
      leftOut.resourcesLeftOut = {
          {"/in/c.dll", 1, Error{ErrorCode::OutOfRange, "data entry at 0x48 points outside"}}};
      leftOut.picturesFailed = {{"/in/d.dll", 2, Error{ErrorCode::Malformed, "icon #2: broken header"}}};
      return leftOut;
    }
    case MessageId::CursorsLeftOut:
      return msg::CursorsLeftOut{4};
    case MessageId::NothingLoaded: {
      msg::NothingLoaded nothing{"/in/e.txt", "not a PE or NE module", 2, {}};
      // What the load says of e.txt itself is its reason; the rest follows it.
      nothing.leftOut.notes = {"/in/e.txt: the file: out of memory", "/in/b.dll: bitmap #1: out of memory"};
      nothing.leftOut.noteCount = 2;
      nothing.leftOut.picturesFailed = {
          {"/in/e.txt", 1, Error{ErrorCode::Malformed, "icon #1: broken header"}},
          {"/in/d.dll", 2, Error{ErrorCode::Malformed, "icon #2: broken header"}}};
      return nothing;
    }
  }
  // Reached only when the value matches no case, which a cast integer could do; without it control
  // would run off the end of the function.
  return msg::ClearQuestion{};
}

}  // namespace glyph::test
