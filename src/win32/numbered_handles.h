#pragma once
// A process-wide table of objects named by 32-bit numbers, as the stand-ins hand them out:
// numbers start at 1, are never reused, and every access is locked (tests and benchmarks may
// use the services from several threads).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace glyph {

template <class T>
class NumberedHandles {
 public:
  // The new object's number, from 1 up to highest; 0 once they have all been given.
  uint32_t Insert(T object, uint32_t highest) {
    std::lock_guard guard(lock_);
    if (last_ >= highest) return 0;
    const uint32_t handle = ++last_;
    objects_.emplace(handle, std::move(object));
    return handle;
  }

  // The object, or nullptr. It stays where it is until it is removed: map nodes do not move.
  T* Find(uint32_t handle) {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : &it->second;
  }

  // A copy of the object, taken under the lock.
  std::optional<T> Copy(uint32_t handle) {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    if (it == objects_.end()) return std::nullopt;
    return it->second;
  }

  // Removes the object when accept(object) holds, and gives it back.
  template <class Accept>
  std::optional<T> TakeIf(uint32_t handle, Accept accept) {
    std::lock_guard guard(lock_);
    auto it = objects_.find(handle);
    if (it == objects_.end() || !accept(it->second)) return std::nullopt;
    std::optional<T> taken(std::move(it->second));
    objects_.erase(it);
    return taken;
  }

  // Calls visit(object) for every live object, under the lock.
  template <class Visit>
  void ForEach(Visit visit) {
    std::lock_guard guard(lock_);
    for (auto& [handle, object] : objects_) visit(object);
  }

  size_t Size() {
    std::lock_guard guard(lock_);
    return objects_.size();
  }

 private:
  std::mutex lock_;
  std::unordered_map<uint32_t, T> objects_;
  uint32_t last_ = 0;
};

}  // namespace glyph
