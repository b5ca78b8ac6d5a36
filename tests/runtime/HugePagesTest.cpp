#include "runtime/HugePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/AddressSanitizer.h"

namespace {

using runtime::allocateZeroed;
using runtime::freeZeroed;
using runtime::kHugePagesFrom;

// Small and large, on either side of where huge pages start: zeroed, writable to the last byte,
// and a large one on a 2 MB boundary (but under the address sanitizer, which keeps the heap).
TEST(HugePages, StoresOfEverySizeAreZeroedAndWritableAndLargeOnesStartOnAHugePage) {
  const size_t hugePage = size_t(2) << 20;
  const size_t sizes[] = {1, 4096, kHugePagesFrom - 1, kHugePagesFrom, kHugePagesFrom + 12345, 3 * hugePage + 7};
  for (size_t bytes : sizes) {
    SCOPED_TRACE(bytes);
    auto* memory = static_cast<unsigned char*>(allocateZeroed(bytes));
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(std::all_of(memory, memory + bytes, [](unsigned char b) { return b == 0; }));
    memory[0] = 1;
    memory[bytes - 1] = 2;
    if (bytes >= kHugePagesFrom && !runtime::kAddressSanitizer) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % hugePage, 0u);
    }
    freeZeroed(memory, bytes);
  }
}

// Freed and asked for again, a large store comes zeroed again, not with the last one's bytes.
TEST(HugePages, ALargeStoreFreedAndMadeAgainIsZeroed) {
  for (int round = 0; round < 2; round++) {
    auto* memory = static_cast<unsigned char*>(allocateZeroed(kHugePagesFrom));
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(std::all_of(memory, memory + kHugePagesFrom, [](unsigned char b) { return b == 0; }));
    std::memset(memory, 0xAB, kHugePagesFrom);
    freeZeroed(memory, kHugePagesFrom);
  }
}

} // namespace
