// Loads the input as a module (PE, NE or a compiled resource file) and asks for every
// resource it lists, through the same services that the extraction uses. Every byte handed
// out is read, so that a view that reaches outside the input shows up under AddressSanitizer.
// The same bytes read as a file (which reads only the ranges the readers reach) must give the
// same module or the same reason.
// The pictures of one input share a small pixel budget, as those of one open do, so that a
// bomb is refused from its headers.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "win32/images/image_handles.h"
#include "formats/bytes/byte_view.h"
#include "win32/modules/module.h"
#include "win32/modules/module_loader.h"
#include "sources/ani_file_reader.h"
#include "sources/module_bitmaps.h"
#include "sources/load_budget.h"
#include "sources/module_icons.h"
#include "fuzz_setup.h"

namespace {

volatile uint8_t gSink;

// A plain loop, not a checked reader: the sanitizer checks each read, and a bomb's many
// resources cost the fuzzer no more than their bytes.
void touch(glyph::ByteView bytes) {
  uint8_t sum = 0;
  for (size_t i = 0; i < bytes.size(); ++i) sum = static_cast<uint8_t>(sum + bytes.data()[i]);
  gSink = sum;
}

// One resource, found again by its name the way a caller would, and read whole.
void readResource(glyph::HMODULE module, uint16_t type, const glyph::ResourceName& name) {
  glyph::HRSRC found = glyph::FindResourceA(module, name, type);
  if (found == nullptr) __builtin_trap();  // every listed name must be found again
  glyph::HGLOBAL loaded = glyph::LoadResource(module, found);
  const glyph::ByteView bytes = glyph::LockResource(loaded);
  if (bytes.size() != glyph::SizeofResource(module, found)) __builtin_trap();
  touch(bytes);
}

void exerciseResources(glyph::HMODULE module) {
  for (uint16_t type : module->resources().types()) {
    glyph::EnumResourceNamesA(module, type, [&](const glyph::ResourceName& name) {
      readResource(module, type, name);
      return true;
    });
  }
}

// The extraction the document runs: every icon group, bitmap and cursor group into items,
// then every handle released once by the list that owns it. Nothing may stay alive.
void extractPictures(glyph::HMODULE module) {
  glyph::ImageItemList icons, standardIcons, bitmaps, cursors;
  glyph::LoadBudget budget(glyph::fuzz::kPixelBytesPerInput);
  if (!glyph::LoadModuleIcons(module, icons, standardIcons, &budget)) __builtin_trap();
  if (!glyph::LoadModuleBitmaps(module, bitmaps, &budget)) __builtin_trap();
  if (!glyph::LoadModuleCursors(module, cursors, &budget)) __builtin_trap();
  if (!glyph::LoadModuleAnimatedCursors(module, cursors, &budget)) __builtin_trap();
  for (const glyph::ImageItem& item : icons) {
    if (!glyph::DestroyIcon(item.handle)) __builtin_trap();
  }
  for (const glyph::ImageItem& item : cursors) {
    if (item.kind != glyph::ImageKind::Cursor || !glyph::DestroyIcon(item.handle)) __builtin_trap();
  }
  for (const glyph::ImageItem& item : bitmaps) {
    if (!glyph::DeleteObject(item.handle)) __builtin_trap();
  }
  if (glyph::LiveObjectCount() != 0) __builtin_trap();
}

// The input written to a file in memory and opened by path: the same outcome as from memory.
void compareWithFile(const uint8_t* data, size_t size, const glyph::Result<glyph::HMODULE>& fromMemory) {
  const int fd = ::memfd_create("module", 0);
  if (fd < 0) return;
  if (::write(fd, data, size) == static_cast<ssize_t>(size)) {
    const auto fromFile = glyph::Module::open("/proc/self/fd/" + std::to_string(fd));
    if (fromFile.ok() != fromMemory.ok()) __builtin_trap();
    if (!fromFile) {
      if (fromFile.error().message != fromMemory.error().message) __builtin_trap();
    } else {
      const glyph::ResourceTable& a = fromFile->resources();
      const glyph::ResourceTable& b = (*fromMemory)->resources();
      if (a.size() != b.size() || a.problems().size() != b.problems().size()) __builtin_trap();
      for (uint32_t i = 0; i < a.size(); ++i) {
        const glyph::ByteView x = a.record(i).payload;
        const glyph::ByteView y = b.record(i).payload;
        if (x.size() != y.size() || !std::equal(x.data(), x.data() + x.size(), y.data())) __builtin_trap();
      }
    }
  }
  ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  glyph::fuzz::setUpProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const glyph::Result<glyph::HMODULE> loaded = glyph::LoadModuleFromBytes(glyph::ByteView(data, size));
  if (size != 0) compareWithFile(data, size, loaded);  // an empty file is refused as empty
  if (!loaded) {
    if (loaded.error().message.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  glyph::HMODULE module = *loaded;
  exerciseResources(module);
  extractPictures(module);
  glyph::FreeLibrary(module);
  return 0;
}
