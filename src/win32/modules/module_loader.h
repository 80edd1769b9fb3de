#pragma once
// The module services: a PE32 or PE32+ file of any machine type, a 16-bit NE module or a
// compiled resource file (.res), read into memory, its resource directory (or NE resource table) read once, in file order,
// when the module is loaded. Nothing in the module is run, relocated or imported. Broken
// headers refuse the module; a broken part of the resource tree is left out alone (a broken
// type or name is not listed, a listed name whose data cannot be read gives no HGLOBAL).
// Types named by text are not read.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/bytes/byte_view.h"
#include "formats/modules/module_format.h"
#include "formats/modules/resource_name.h"

namespace glyph {

class Module;  // opaque: owns the module's bytes and the parsed resource table
using HMODULE = Module*;

struct ResourceRecord;  // one leaf of the resource tree (type, name, chosen language)
class ResourceTable;    // a module's records, indexed by type and name
using HRSRC = const ResourceRecord*;
using HGLOBAL = const ResourceRecord*;

// The typed entry beneath the handle calls: the module at path (found as LoadLibraryA finds
// it), or the reason it cannot be loaded ("No such file or directory", "is a folder",
// "optional header: unknown magic 0x107", ...). A loaded module counts as live until
// FreeLibrary, exactly as one from LoadLibraryA.
// A path named as a resource file (expected) is told so when its content is of no known kind.
Result<HMODULE> LoadModule(std::string_view path, ExpectedModule expected = ExpectedModule::Any);
Result<HMODULE> LoadModuleFromBytes(ByteView bytes);
// The resource records of a live module in directory order, for callers that walk them
// once instead of asking for each resource by name; nullptr for a handle that is not live.
// Valid until the module is released.
const ResourceTable* ModuleResources(HMODULE module);
// How many bytes the file of a live module holds; 0 for a handle that is not live.
uint64_t ModuleFileSize(HMODULE module);

// The module at path, or nullptr when the file is missing, is not a PE or NE module, or has
// broken headers. When the exact path does not exist, the one file in the same folder
// whose name matches it without regard to case is taken.
// A path that names no regular file, or of which several case variants exist, gives nullptr.
HMODULE LoadLibraryA(std::string_view path);
// The same for a module already in memory (fuzzing, fixtures built in memory). The bytes are
// not copied: they must stay alive and unchanged until FreeLibrary.
HMODULE LoadLibraryFromBytes(ByteView bytes);
// Returns false, changing nothing, for a handle that is not live.
bool FreeLibrary(HMODULE module);
size_t LiveModuleCount();

// Calls callback once per resource name of the type, in directory order, while it returns
// true. Returns false when the module has no resources of the type. A name that the
// directory holds twice (texts compared without regard to ASCII case) is listed once, and
// the first is the one found.
bool EnumResourceNamesA(HMODULE module, uint16_t type,
                        const std::function<bool(const ResourceName&)>& callback);
// Number names match numbers; text names match without regard to ASCII case.
// A name stored in several languages: the neutral one (0) if present, else the first; a
// language whose data cannot be read is passed over.
HRSRC FindResourceA(HMODULE module, const ResourceName& name, uint16_t type);
// nullptr when the resource's data cannot be read (it lies outside the file or its section).
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's bytes, valid until the module is released; an empty view for none.
ByteView LockResource(HGLOBAL loaded);
uint32_t SizeofResource(HMODULE module, HRSRC resource);
// The language that FindResourceA chose for the resource (0 for none).
uint16_t ResourceLanguage(HMODULE module, HRSRC resource);

}  // namespace glyph
