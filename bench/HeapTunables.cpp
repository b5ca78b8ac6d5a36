// Prints the GLIBC_TUNABLES value that gives a program the heap our programs set at start
// (runtime::keepFreedHeap), so that the bench scripts run SDL's testsprite2 with the same heap
// from the same numbers.
#include <cstdio>

#include "runtime/FreedHeap.h"

int main() {
  std::printf("glibc.malloc.mmap_threshold=%d:glibc.malloc.trim_threshold=%d\n", runtime::keptMmapThreshold,
              runtime::keptTrimThreshold);
}
