/*
 * Words each document message as one English string by visiting the variant with a set of lambdas,
 * one per message type. The visit must cover every alternative, so a new message type does not
 * compile until it is worded here. Details such as an errno text, a reason or a count of further
 * files are appended only where the message carries them.
 */
#include "cli/english_messages.h"

#include <cerrno>
#include <cstring>

#include "base/overloaded.h"
#include "document/message_wording.h"

namespace glyph::cli {

std::string InEnglish(const Message& message) {
  // All lambdas must return the same type for std::visit. Those that return a bare literal
  // therefore spell out std::string, as they would otherwise yield const char*.
  return std::visit(
      Overloaded{
          [](const msg::ClearQuestion&) -> std::string { return "clear what is loaded already?"; },
          [](const msg::ConversionFailed&) -> std::string { return "the conversion failed"; },
          [](const msg::NotBitmapCompatible&) -> std::string {
            return "the icon is not bitmap-compatible; converting it changes part of the picture";
          },
          [](const msg::ConvertedCount& m) {
            return "bitmaps turned into icons: " + std::to_string(m.count);
          },
          [](const msg::FolderMissing& m) -> std::string {
            if (m.emptyName) return m.folder + ": the folder name is empty once its final '/' is removed";
            if (m.errnoValue == ENOTDIR) return m.folder + ": is not a folder";
            // ENOENT and 0 (no error number) both fall through to the "does not exist" wording,
            // which suggests --create; other errors show the system's own text.
            if (m.errnoValue != ENOENT && m.errnoValue != 0)
              return m.folder + ": " + std::strerror(m.errnoValue);
            return m.folder + ": folder does not exist (--create makes its last level)";
          },
          [](const msg::CreateFolderFailed& m) {
            std::string english = m.folder + ": cannot create folder";
            // With 0 there is no system error to name, and strerror(0) would add a misleading
            // success text.
            if (m.errnoValue != 0) english += std::string(": ") + std::strerror(m.errnoValue);
            return english;
          },
          [](const msg::PrefixHasSlash& m) { return m.prefix + ": a file-name prefix cannot contain '/'"; },
          [](const msg::SaveFailed& m) {
            return "saved " + std::to_string(m.written) + " of " + std::to_string(m.attempted) +
                   " files; the first that failed: " + m.firstFailedPath + ": " + m.firstReason;
          },
          [](const msg::CannotOpenFile& m) {
            std::string english = m.path + ": cannot open file";
            if (!m.reason.empty()) english += ": " + m.reason;
            return english;
          },
          // The same summary as the window shows under its own text.
          [](const msg::PicturesLeftOut& m) {
            return "some pictures could not be loaded: " + LeftOutSummary(m);
          },
          [](const msg::NothingLoaded& m) {
            std::string english = m.path + ": no picture could be loaded: " + m.reason;
            if (m.moreFiles > 0) {
              // One further file reads "; 1 more file gave none either", two read "; 2 more files
              // gave none either".
              english += "; " + std::to_string(m.moreFiles) +
                         (m.moreFiles == 1 ? " more file" : " more files") + " gave none either";
            }
            // Losses other than this file itself; the clause is left out when there are none.
            const msg::PicturesLeftOut besides = BesidesTheFile(m);
            if (!besides.empty())
              english += "; some pictures could not be loaded: " + LeftOutSummary(besides);
            return english;
          },
          [](const msg::CursorsLeftOut& m) {
            std::string english = "an icon file holds no cursors: ";
            english += std::to_string(m.count);
            english += " cursors shown were not saved (--filter cursors saves them into a cursor file)";
            return english;
          },
      },
      message);
}

}  // namespace glyph::cli
