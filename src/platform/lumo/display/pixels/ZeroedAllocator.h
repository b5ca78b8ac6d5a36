#pragma once
// Storage for a bitmap's pixels: memory comes zeroed (from calloc, or mapped in huge pages when
// large), and an element made without a value is left as it is (zero) rather than written. A large
// transparent black bitmap then costs no resident memory until its pages are written: glibc serves
// such sizes from fresh mappings and does not clear them, and the kernel maps their pages only when
// first touched. Growing a vector within its capacity after it shrank would keep the old values, so
// a vector with this allocator is only assigned, copied, swapped or resized from empty.
#include <cstddef>
#include <new>
#include <utility>

#include "runtime/HugePages.h"

namespace lumo::display::pixels {

template <class T>
struct ZeroedAllocator {
  using value_type = T;

  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

  T* allocate(size_t count) {
    void* memory = runtime::allocateZeroed(count * sizeof(T));
    if (!memory && count > 0) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t count) noexcept { runtime::freeZeroed(memory, count * sizeof(T)); }

  template <class U>
  void construct(U*) noexcept {}  // already zero
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

} // namespace lumo::display::pixels
