#include "runtime/FreedHeap.h"

// A libc header first: glibc defines __GLIBC__ in the header every one of them includes, so
// testing it before any include would always find it missing and make this a no-op.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace runtime {

void keepFreedHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, keptMmapThreshold);  // fixed, so glibc does not slide it up after a free
  mallopt(M_TRIM_THRESHOLD, keptTrimThreshold);
#endif
}

void giveBackFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

} // namespace runtime
