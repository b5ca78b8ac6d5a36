#include "runtime/HugePages.h"

#include <cstdint>
#include <cstdlib>

#include "runtime/AddressSanitizer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace runtime {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// Under the address sanitizer every store stays on the heap, where it is watched.
bool mapsHugePages(size_t bytes) {
#if defined(__linux__)
  return !kAddressSanitizer && bytes >= kHugePagesFrom;
#else
  (void)bytes;
  return false;
#endif
}

size_t mappedSize(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

} // namespace

void* allocateZeroed(size_t bytes) {
  if (!mapsHugePages(bytes)) return std::calloc(bytes, 1);
#if defined(__linux__)
  // A page more than needed, so that the store can start on a 2 MB boundary; the rest goes back.
  const size_t size = mappedSize(bytes);
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t first = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t start = (first + kHugePage - 1) / kHugePage * kHugePage;
  if (start > first) munmap(mapped, start - first);
  const uintptr_t end = start + size, last = first + size + kHugePage;
  if (last > end) munmap(reinterpret_cast<void*>(end), last - end);
  madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);  // advice only: without it, 4 KB pages
  return reinterpret_cast<void*>(start);
#else
  return nullptr;
#endif
}

void adviseHugePages(void* memory, size_t bytes) {
#if defined(__linux__)
  if (!memory || !mapsHugePages(bytes)) return;
  const uintptr_t first = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t start = (first + kHugePage - 1) / kHugePage * kHugePage;
  const uintptr_t end = (first + bytes) / kHugePage * kHugePage;
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)memory, (void)bytes;
#endif
}

void freeZeroed(void* memory, size_t bytes) {
  if (!memory) return;
#if defined(__linux__)
  if (mapsHugePages(bytes)) {
    munmap(memory, mappedSize(bytes));
    return;
  }
#endif
  std::free(memory);
}

} // namespace runtime
