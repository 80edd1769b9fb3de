#include "sources/bitmap_file_reader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "formats/bytes/byte_reader.h"
#include "win32/files/read_only_file.h"
#include "win32/images/image_handles.h"
#include "formats/modules/resource_name.h"
#include "sources/bitmap_header_fields.h"

namespace glyph {
namespace {

constexpr uint16_t kBitmapFileType = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;  // the most of the info header that is read

bool ReadFileHeader(ReadOnlyFile& file) {
  std::array<uint8_t, kFileHeaderSize> bytes{};
  if (file.Read(bytes) != bytes.size()) return false;
  ByteReader reader(ByteView(bytes.data(), bytes.size()));
  auto type = reader.u16le();
  auto fileSize = reader.u32le();
  auto reserved1 = reader.u16le();
  auto reserved2 = reader.u16le();
  auto pixelOffset = reader.u32le();
  return type && fileSize && reserved1 && reserved2 && pixelOffset && *type == kBitmapFileType &&
         *reserved1 == 0 && *reserved2 == 0 && *pixelOffset != 0 && *pixelOffset < *fileSize;
}

// The info header, which must be there whole as far as its fields are read.
std::optional<BitmapHeaderFields> ReadInfoHeader(ReadOnlyFile& file) {
  std::array<uint8_t, kInfoHeaderSize> bytes{};
  const size_t got = file.Read(bytes);
  if (got < 4 || got < std::min<uint64_t>(loadU32le(bytes.data()), bytes.size())) return std::nullopt;
  return ReadBitmapHeaderFields(ByteView(bytes.data(), got));
}

}  // namespace

bool ReadBitmapFile(const std::string& path, ImageItem& item) {
  std::optional<BitmapHeaderFields> fields;
  {
    ReadOnlyFile file(path);
    if (!ReadFileHeader(file)) return false;
    fields = ReadInfoHeader(file);
    if (!fields) return false;
    file.Close();  // closed before the platform opens the file again by name
  }

  item.SetSourcePath(path);
  item.kind = ImageKind::Bitmap;
  item.width = fields->width;
  item.height = fields->height;
  item.planes = fields->planes;
  item.bitCount = fields->bitCount;
  item.groupIndex = -1;
  if (item.bitCount == 0) item.SetBitCountFromColors(fields->colorsUsed);
  if (item.planes == 0) item.planes = 1;

  item.handle = LoadImageA(nullptr, ResourceName::Text(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  return item.handle != 0;
}

}  // namespace glyph
