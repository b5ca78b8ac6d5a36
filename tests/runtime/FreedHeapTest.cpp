#include "runtime/FreedHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// A block of a few MB comes from the heap once the setting is made, not from a mapping of its
// own that glibc would hand back to the system at its free (the default above 128 KB).
TEST(FreedHeap, LargeBlocksStayInTheHeap) {
  runtime::keepFreedHeap();
  const size_t mappedBefore = mallinfo2().hblks;
  void* block = std::malloc(4 * 1024 * 1024);
  ASSERT_NE(block, nullptr);
  const size_t mappedWhileHeld = mallinfo2().hblks;
  std::free(block);
  EXPECT_EQ(mappedWhileHeld, mappedBefore);
}
#endif

} // namespace
