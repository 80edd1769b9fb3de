#pragma once
// The formats a picture can be saved in, one file per picture. The save dialogs and the
// command line choose a format once; the save commands carry that value down to WriteItemAs.
// What each format is (its name on the command line, its file extension, the kinds of
// picture it takes, the writer that makes its file) stands in one table, in output_format.cpp:
// a further format is its writer plus one row there.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/image_item.h"
#include "writers/icon_file_options.h"
#include "writers/write_result.h"

namespace glyph {

enum class OutputFormat : uint8_t {
  IconFile,    // an icon file with one image
  BitmapFile,  // a bitmap file
  Png,         // a PNG file, straight RGBA
  CursorFile,  // a cursor file with one image and its hotspot
};

// What is written when nothing else was asked for: icon files, and for a bitmap, which no
// icon file takes, a bitmap file; for a cursor, a cursor file.
inline constexpr OutputFormat kDefaultOutputFormat = OutputFormat::IconFile;

// A set of picture kinds, one bit per ImageKind.
using ImageKinds = uint32_t;
constexpr ImageKinds KindBit(ImageKind kind) { return ImageKinds{1} << static_cast<uint32_t>(kind); }

struct OutputFormatRow {
  OutputFormat format;
  // The value of --format that asks for it; empty when the command line does not offer it.
  std::string_view commandLineName;
  // The file extension, without its '.'.
  std::string_view extension;
  // The kinds of picture it can write.
  ImageKinds takes;
  // The kind whose own file this is: a picture of that kind is written in it whenever the
  // format asked for does not take the picture.
  std::optional<ImageKind> ownFileOf;
  WriteResult (*write)(const ImageItem& item, const std::string& path, const IconFileOptions& options);
};

// Every output format, in the order of the enumeration.
std::span<const OutputFormatRow> OutputFormats();
const OutputFormatRow& OutputFormatInfo(OutputFormat format);

// The format that --format NAME asks for (the name matched exactly); nullopt for none.
std::optional<OutputFormat> OutputFormatNamed(std::string_view commandLineName);
// The format whose extension this is, without regard to ASCII case ("PNG" names PNG);
// nullopt for none.
std::optional<OutputFormat> OutputFormatWithExtension(std::string_view extension);

// The format a picture of kind is written in when asked is chosen: asked itself when it
// takes the kind, otherwise the kind's own file; nullopt for a kind that no format is made for.
std::optional<OutputFormat> FormatForKind(OutputFormat asked, ImageKind kind);
// The extension, without its '.', of the file a picture of kind is written to when asked is
// chosen; for a kind that no format is made for, that of asked (its write then fails).
std::string_view ExtensionFor(OutputFormat asked, ImageKind kind);

// Writes item in the format that asked gives for its kind, options applying to icon files.
// A kind that no format is made for fails and makes no file.
WriteResult WriteItemAs(OutputFormat asked, const ImageItem& item, const std::string& path,
                        const IconFileOptions& options = {});

}  // namespace glyph
