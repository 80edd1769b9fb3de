#include "win32/modules/module.h"

#include <algorithm>

#include "formats/bytes/byte_reader.h"
#include "formats/modules/ne_format.h"
#include "formats/modules/ne_resources.h"
#include "formats/modules/pe_format.h"
#include "formats/modules/res_resources.h"

namespace glyph {
namespace {

// The first read: a page, which holds the DOS header and, in nearly every module, all headers.
constexpr uint64_t kFirstRead = 4096;
constexpr uint64_t kLfanewAt = 0x3C;
// Behind "PE\0\0": the file header, whose section count and optional-header size say where
// the headers end.
constexpr uint64_t kPeSignatureAndFileHeader = 4 + sizeof(pe::IMAGE_FILE_HEADER);
constexpr uint64_t kSectionCountAt = 4 + 2;
constexpr uint64_t kOptionalSizeAt = 4 + 16;
// A whole PE32+ optional header with all its data directories, read even when the header
// declares less, so that its reader may look at any of its fixed fields.
constexpr uint64_t kLargestOptionalHeader = 240;
// An NE header's resource table lies at a 16-bit offset from it and spans at most 64 KiB.
constexpr uint64_t kNeHeaderAndTable = 0x20000;

uint64_t wordAt(ByteView v, uint64_t at) { return v.contains(at, 2) ? loadU16le(v.data() + at) : 0; }
uint64_t dwordAt(ByteView v, uint64_t at) { return v.contains(at, 4) ? loadU32le(v.data() + at) : 0; }

// Reads what the format detection and a format's header reader look at: the DOS header, then
// behind e_lfanew the PE headers and section table, or an NE header and its resource table.
// Whatever lies past the file's end is left to the readers to refuse.
Status readHeaders(SparseFileImage& file) {
  if (auto first = file.read(0, kFirstRead); !first) return first;
  const ByteView v = file.view();
  if (wordAt(v, 0) != pe::kDosSignature || !v.contains(0, sizeof(pe::IMAGE_DOS_HEADER))) return Ok();
  const uint64_t at = dwordAt(v, kLfanewAt);
  if (auto header = file.read(at, kPeSignatureAndFileHeader); !header) return header;
  if (dwordAt(v, at) == pe::kNtSignature) {
    const uint64_t optional = std::max(wordAt(v, at + kOptionalSizeAt), kLargestOptionalHeader);
    const uint64_t table = wordAt(v, at + kSectionCountAt) * sizeof(pe::IMAGE_SECTION_HEADER);
    return file.read(at, kPeSignatureAndFileHeader + optional + table);
  }
  if (wordAt(v, at) == ne::kNeSignature) return file.read(at, kNeHeaderAndTable);
  return Ok();
}

// Reads the bytes of every readable record.
Status readPayloads(SparseFileImage& file, const ResourceList& list) {
  for (const ResourceRecord& record : list.records) {
    if (!record.readable) continue;
    if (auto payload = file.read(record.payload); !payload) return payload;
  }
  return Ok();
}

}  // namespace

Result<Module> Module::read(SparseFileImage file, ByteView view, Payloads payloads, ExpectedModule expected) {
  const bool fromFile = !file.view().empty();
  if (fromFile) {
    if (auto headers = readHeaders(file); !headers) return headers.error();
  }
  auto format = detectModuleFormat(view, expected);
  if (!format) return format.error();

  std::optional<PeImage> pe;
  Result<ResourceList> resources = ResourceList{};
  if (*format == ModuleFormat::Res) {
    // A resource file is nothing but entry headers and the resources' data, back to back: the
    // bytes a module's load reads anyway, with no code or appended data to pass over. Read
    // whole, that is one read where reading range by range would take two for each entry.
    if (fromFile) {
      if (auto whole = file.read(0, file.size()); !whole) return whole.error();
    }
    resources = readResResources(view);
    if (!resources) return resources.error();
  } else if (*format == ModuleFormat::Ne) {
    resources = readNeResources(view);
    if (!resources) return resources.error();
  } else {
    auto image = PeImage::parse(view);
    if (!image) return image.error();
    // The resource walk reads only the bytes from the root directory to the end of the section
    // that holds it; payloads may lie in any section and are read once the walk has found them.
    if (fromFile && image->resourceRva() != 0) {
      if (auto region = image->mapToSectionEnd(image->resourceRva(), "resource directory")) {
        if (auto directory = file.read(*region); !directory) return directory.error();
      }
    }
    resources = readPeResources(*image);
    pe = std::move(*image);
  }
  if (fromFile && payloads == Payloads::Read) {
    if (auto read = readPayloads(file, *resources); !read) return read.error();
    file.close();
  }
  const uint64_t size = view.size();
  return Module(std::move(file), size, *format, std::move(pe), std::move(*resources));
}

Result<Module> Module::open(const std::string& path, ExpectedModule expected) {
  auto file = SparseFileImage::open(path);
  if (!file) return file.error();
  const ByteView view = file->view();
  return read(std::move(*file), view, Payloads::Read, expected);
}

Result<Module> Module::openDirectory(SparseFileImage file) {
  const ByteView view = file.view();
  return read(std::move(file), view, Payloads::OnRequest);
}

Result<Module> Module::fromBytes(ByteView bytes) { return read({}, bytes, Payloads::Read); }

Status Module::readResource(const ResourceRecord& record) {
  if (file_.view().empty() || !record.readable) return Ok();
  return file_.read(record.payload);
}

}  // namespace glyph
