/*
 * Turns one path into decoded data, choosing the decoder by the file's kind. For a module the
 * order is load, icons, bitmaps, release. A refused load comes back as text and an exception as a
 * stored pointer, so both travel inside the result.
 */
#include "document/prepared_file.h"

#include "document/file_kind.h"
#include "win32/modules/module_loader.h"

namespace glyph {

PreparedModule PrepareModule(const std::string& path) {
  PreparedModule prepared;
  try {
    const Result<HMODULE> loaded = LoadModule(path);
    if (!loaded) {
      prepared.refused = loaded.error().message;
      return prepared;
    }
    // Released as soon as its pictures are decoded: nothing later reads its bytes.
    struct Release {
      // Made only after the load succeeded, so a refused module is not freed; the destructor also
      // runs when a decoder throws.
      HMODULE module;
      ~Release() { FreeLibrary(module); }
    } release{*loaded};
    prepared.icons = PrepareModuleIcons(*loaded);
    prepared.bitmaps = PrepareModuleBitmaps(*loaded);
  } catch (...) {
    // Icons stored before the bitmaps threw stay in the result beside the exception.
    prepared.failure = std::current_exception();
  }
  return prepared;
}

PreparedFile PrepareFile(const std::string& path) {
  PreparedFile prepared;
  prepared.path = path;
  switch (KindOfPath(path)) {
    case FileKind::BitmapFile:
      prepared.contents = PrepareBitmapFile(path);
      break;
    case FileKind::IconFile:
      prepared.contents = PrepareIconFile(path);
      break;
    case FileKind::Module:
      prepared.contents = PrepareModule(path);
      break;
  }
  return prepared;
}

}  // namespace glyph
