#pragma once
// A loaded module: its bytes (read into memory it owns, or bytes the caller keeps alive), its
// headers and its resource table. Of a file only the headers, the resource directory and the
// bytes of the resources are read, when the module is loaded, so a file that changes or
// shrinks afterwards cannot reach what the module hands out; appended data and code are never
// read. Any Module that exists has sound headers; the handle API in module_loader.h hands
// them out as HMODULE.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/pixel_memory.h"
#include "formats/modules/module_format.h"
#include "formats/modules/pe_resources.h"
#include "formats/modules/resource_table.h"
#include "win32/modules/sparse_file_image.h"

namespace glyph {

class Module {
 public:
  // The module in the file at path: its headers, resource directory and resources read.
  // Refused, with the reason (without the path), when the file cannot be opened, is not a PE
  // or NE module, has broken headers, or shrinks while it is read; broken resources are left
  // out of the table.
  // A compiled resource file (.res) is one more kind of module: its entries are its table.
  // A path that names a resource file by its name gets that file's reason when it is none.
  static Result<Module> open(const std::string& path, ExpectedModule expected = ExpectedModule::Any);
  // The same over a file already opened (what it has read is kept), but of the resources
  // only the directory is read, and the file stays open: a record's payload holds its bytes
  // (and not zeros) once readResource has read them. For a caller that uses one or two of
  // many resources.
  static Result<Module> openDirectory(SparseFileImage file);
  // The same for bytes in memory, which must outlive the module.
  static Result<Module> fromBytes(ByteView bytes);

  // Reads a record's bytes, when the module was opened by openDirectory (and does nothing
  // otherwise). Refused when the file shrank or cannot be read.
  Status readResource(const ResourceRecord& record);
  // How many bytes were read from the module's file (0 for bytes in memory).
  uint64_t bytesRead() const { return file_.bytesRead(); }

  ModuleFormat format() const { return format_; }
  // The PE headers; only for a PE module.
  const PeImage& image() const { return *pe_; }
  const ResourceTable& resources() const { return resources_; }
  // How many bytes the module's file holds.
  uint64_t fileSize() const { return fileSize_; }

 private:
  enum class Payloads { Read, OnRequest };
  Module(SparseFileImage file, uint64_t fileSize, ModuleFormat format, std::optional<PeImage> pe,
         ResourceList resources)
      : file_(std::move(file)),
        fileSize_(fileSize),
        format_(format),
        pe_(std::move(pe)),
        resources_(std::move(resources)) {}
  // The module in view: the bytes of file, read as the readers reach them (payloads as
  // asked), or, when file holds nothing, the caller's bytes in memory.
  static Result<Module> read(SparseFileImage file, ByteView view, Payloads payloads,
                             ExpectedModule expected = ExpectedModule::Any);

  // Declared first: the views below point into it. Moving the image keeps its mapping.
  SparseFileImage file_;
  uint64_t fileSize_ = 0;
  ModuleFormat format_ = ModuleFormat::Pe;
  std::optional<PeImage> pe_;
  ResourceTable resources_;
};

}  // namespace glyph
