#pragma once
// Two-phase construction: the C++ constructor only sets field defaults, then init(...) runs the
// construction steps, so virtual calls made there reach the most-derived override. make<T>() is
// the only way to build such an object: constructors are protected and open to runtime::Access
// alone, and the object still lives in one allocation with its control block, as its own type,
// taken from the object heap (ObjectHeap.h). Under the address sanitizer each comes from the
// general heap, so that the sanitizer watches every object's memory on its own.
#include <cstddef>
#include <memory>
#include <utility>

#include "runtime/AddressSanitizer.h"
#include "runtime/Object.h"
#include "runtime/ObjectHeap.h"

namespace runtime {

inline constexpr bool kMakeUsesObjectHeap = !kAddressSanitizer;

// Builds and destroys objects in place through make's allocator.
template <class T>
struct MakeAllocator {
  using value_type = T;
  MakeAllocator() = default;
  template <class U> MakeAllocator(const MakeAllocator<U>&) {}
  static constexpr bool kFromObjectHeap = kMakeUsesObjectHeap && alignof(T) <= objectHeap::kAlignment;
  T* allocate(std::size_t n) {
    if constexpr (kFromObjectHeap) return static_cast<T*>(objectHeap::allocate(n * sizeof(T)));
    else return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if constexpr (kFromObjectHeap) objectHeap::release(p, n * sizeof(T));
    else std::allocator<T>().deallocate(p, n);
  }
  template <class U, class... Args> void construct(U* at, Args&&... args) {
    Access::construct(at, std::forward<Args>(args)...);
  }
  template <class U> void destroy(U* at) { at->~U(); }
  friend bool operator==(const MakeAllocator&, const MakeAllocator&) { return true; }
};

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
  auto object = std::allocate_shared<T>(MakeAllocator<T>());
  object->init(std::forward<Args>(args)...);
  return object;
}

} // namespace runtime
