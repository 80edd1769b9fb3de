#pragma once
// Base of the module tests: every test leaves no module and no image object behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/images/image_handles.h"
#include "win32/modules/module_loader.h"

namespace glyph::test {

class ModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    modulesBefore_ = LiveModuleCount();
    objectsBefore_ = LiveObjectCount();
  }
  void TearDown() override {
    EXPECT_EQ(LiveModuleCount(), modulesBefore_) << "a module was not released";
    EXPECT_EQ(LiveObjectCount(), objectsBefore_) << "an image object was not released";
  }

 private:
  size_t modulesBefore_ = 0;
  size_t objectsBefore_ = 0;
};

// Releases a module at the end of a scope, so a failed assertion leaks nothing.
class ModuleHandle {
 public:
  explicit ModuleHandle(HMODULE module) : module_(module) {}
  ModuleHandle(const ModuleHandle&) = delete;
  ModuleHandle& operator=(const ModuleHandle&) = delete;
  ~ModuleHandle() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE get() const { return module_; }
  explicit operator bool() const { return module_ != nullptr; }

 private:
  HMODULE module_;
};

// The names of a type in enumeration order, as describe() writes them ("#12", "TEXT").
inline std::vector<std::string> namesOf(HMODULE module, uint16_t type) {
  std::vector<std::string> names;
  EnumResourceNamesA(module, type, [&](const ResourceName& name) {
    names.push_back(name.describe());
    return true;
  });
  return names;
}

// The bytes of a resource, or an empty vector when it cannot be found or read.
inline std::vector<uint8_t> bytesOf(HMODULE module, const ResourceName& name, uint16_t type) {
  HRSRC found = FindResourceA(module, name, type);
  ByteView view = LockResource(LoadResource(module, found));
  return std::vector<uint8_t>(view.data(), view.data() + view.size());
}

}  // namespace glyph::test
