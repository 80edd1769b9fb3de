// The module services over Module: a process-wide registry of live modules, so that a handle
// that is not live is refused instead of followed.
#include "win32/modules/module_loader.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "win32/modules/module.h"
#include "win32/modules/module_path.h"

namespace glyph {
namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<const Module*, std::unique_ptr<Module>> modules;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

Result<HMODULE> enrol(Result<Module> loaded) {
  if (!loaded) return loaded.error();
  auto module = std::make_unique<Module>(std::move(*loaded));
  HMODULE handle = module.get();
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  r.modules.emplace(handle, std::move(module));
  return handle;
}

// The module behind a live handle, or nullptr. The program has one thread that loads and
// releases, so the module stays valid for the call that asked.
const Module* live(HMODULE module) {
  if (module == nullptr) return nullptr;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  return r.modules.count(module) != 0 ? module : nullptr;
}

// The record, when it is one of the live module's own.
const ResourceRecord* ownRecord(HMODULE module, HRSRC resource) {
  const Module* m = live(module);
  if (m == nullptr || !m->resources().owns(resource)) return nullptr;
  return resource;
}

HMODULE handleOrNull(const Result<HMODULE>& loaded) { return loaded ? *loaded : nullptr; }

}  // namespace

Result<HMODULE> LoadModule(std::string_view path, ExpectedModule expected) {
  auto resolved = findModulePath(path);
  if (!resolved) return resolved.error();
  return enrol(Module::open(*resolved, expected));
}

Result<HMODULE> LoadModuleFromBytes(ByteView bytes) { return enrol(Module::fromBytes(bytes)); }

const ResourceTable* ModuleResources(HMODULE module) {
  const Module* m = live(module);
  return m == nullptr ? nullptr : &m->resources();
}

uint64_t ModuleFileSize(HMODULE module) {
  const Module* m = live(module);
  return m == nullptr ? 0 : m->fileSize();
}

HMODULE LoadLibraryA(std::string_view path) { return handleOrNull(LoadModule(path)); }

HMODULE LoadLibraryFromBytes(ByteView bytes) { return handleOrNull(LoadModuleFromBytes(bytes)); }

bool FreeLibrary(HMODULE module) {
  std::unique_ptr<Module> released;  // destroyed after the lock is given back
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto it = r.modules.find(module);
  if (it == r.modules.end()) return false;
  released = std::move(it->second);
  r.modules.erase(it);
  return true;
}

size_t LiveModuleCount() {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  return r.modules.size();
}

bool EnumResourceNamesA(HMODULE module, uint16_t type,
                        const std::function<bool(const ResourceName&)>& callback) {
  const Module* m = live(module);
  if (m == nullptr) return false;
  const auto* names = m->resources().namesOf(type);
  if (names == nullptr) return false;
  for (uint32_t index : *names) {
    if (!callback(m->resources().record(index).name)) break;
  }
  return true;
}

HRSRC FindResourceA(HMODULE module, const ResourceName& name, uint16_t type) {
  const Module* m = live(module);
  return m == nullptr ? nullptr : m->resources().find(type, name);
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  const ResourceRecord* record = ownRecord(module, resource);
  return record != nullptr && record->readable ? record : nullptr;
}

ByteView LockResource(HGLOBAL loaded) {
  return loaded != nullptr && loaded->readable ? loaded->payload : ByteView();
}

uint32_t SizeofResource(HMODULE module, HRSRC resource) {
  const ResourceRecord* record = ownRecord(module, resource);
  return record != nullptr && record->readable ? static_cast<uint32_t>(record->payload.size()) : 0;
}

uint16_t ResourceLanguage(HMODULE module, HRSRC resource) {
  const ResourceRecord* record = ownRecord(module, resource);
  return record != nullptr ? record->language : 0;
}

}  // namespace glyph
