#pragma once
// .bmp and .dib files into an ImageItem. A file that cannot be opened raises FileOpenError.
#include <exception>
#include <optional>
#include <string>

#include "formats/images/dib.h"
#include "model/image_item.h"

namespace glyph {

// A bitmap file read and decoded, before its handle is made.
struct PreparedBitmapFile {
  std::exception_ptr failure;         // what opening or reading threw: thrown again when added
  std::optional<std::string> refused;   // no bitmap, and why
  bool headersRead = false;             // item holds what they say
  ImageItem item;                       // everything but the handle
  std::optional<Dib> bitmap;
};

// Fills item and returns true when a bitmap handle was made; the caller appends item only then.
// why, when given, receives the reason when false is returned.
bool ReadBitmapFile(const std::string& path, ImageItem& item, std::string* why = nullptr);

// ReadBitmapFile in two steps: PrepareBitmapFile reads and decodes, makes no handle, throws
// nothing and may run on any thread; AddPreparedBitmapFile makes the handle and throws what
// reading threw.
PreparedBitmapFile PrepareBitmapFile(const std::string& path);
bool AddPreparedBitmapFile(PreparedBitmapFile& prepared, ImageItem& item, std::string* why = nullptr);

}  // namespace glyph
