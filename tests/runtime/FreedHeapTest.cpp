#include "runtime/FreedHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/AddressSanitizer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// Mappings glibc holds for blocks of their own while block is held.
size_t mappingsWhileHeld(size_t bytes) {
  const size_t before = mallinfo2().hblks;
  void* block = std::malloc(bytes);
  EXPECT_NE(block, nullptr);
  const size_t held = mallinfo2().hblks;
  std::free(block);
  return held - before;
}

// A block of some hundred KB comes from the heap once the setting is made, not from a mapping of
// its own that glibc would hand back to the system at its free (the default above 128 KB); a
// block of megabytes keeps its own mapping, so its memory goes back when it is freed. (Under the
// address sanitizer its own allocator serves both, and glibc counts neither.)
TEST(FreedHeap, BlocksBelowAMegabyteStayInTheHeapAndLargerOnesAreMapped) {
  runtime::keepFreedHeap();
  EXPECT_EQ(mappingsWhileHeld(512 * 1024), 0u);
  if (!runtime::kAddressSanitizer) {
    EXPECT_EQ(mappingsWhileHeld(4 * 1024 * 1024), 1u);
  }
}
#endif

} // namespace
