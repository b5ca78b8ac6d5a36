#pragma once
// Memory asked for before it is read. A pass over many objects, each far from the next in the heap
// and read once, would otherwise wait for memory at every one of them.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace runtime {

// The cache lines of the object at p, from the one holding the 16 bytes before it (a shared
// object's counts) on, at most 16 lines. A hint only: it never faults, so null needs no test
// (GCC 12 drops the prefetches behind one).
template <class T>
inline void prefetchObject(const T* p) {
  constexpr size_t kLine = 64;
  constexpr size_t kLines = std::min<size_t>((sizeof(T) + kLine - 1) / kLine + 1, 16);
  const uintptr_t first = reinterpret_cast<uintptr_t>(p) - 16;
  for (size_t i = 0; i < kLines; ++i) __builtin_prefetch(reinterpret_cast<const void*>(first + i * kLine));
}

} // namespace runtime
