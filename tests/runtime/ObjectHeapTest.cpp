#include "runtime/ObjectHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "runtime/Make.h"

namespace {

using runtime::objectHeap::allocate;
using runtime::objectHeap::kAlignment;
using runtime::objectHeap::kMaxBlock;
using runtime::objectHeap::release;

uintptr_t address(const void* block) { return reinterpret_cast<uintptr_t>(block); }

// Blocks of one size made one after another follow each other at the size rounded up to the
// alignment, whatever sizes are asked for in between; frees come back last first, and only for
// their own size.
TEST(ObjectHeap, BlocksOfOneSizeLieSideBySideAndFreedOnesComeBackForTheirSize) {
  std::vector<void*> first, other;
  for (int i = 0; i < 8; i++) {
    first.push_back(allocate(72));
    other.push_back(allocate(40));
  }
  for (size_t i = 1; i < first.size(); i++) {
    EXPECT_EQ(address(first[i]) - address(first[i - 1]), 80u) << i;
    EXPECT_EQ(address(other[i]) - address(other[i - 1]), 48u) << i;
  }
  release(first[2], 72);
  release(first[5], 72);
  void* ofAnotherSize = allocate(48);
  EXPECT_NE(ofAnotherSize, first[5]);
  EXPECT_NE(ofAnotherSize, first[2]);
  release(ofAnotherSize, 48);
  void* again = allocate(65);  // the same 80-byte size
  EXPECT_EQ(again, first[5]);
  EXPECT_EQ(allocate(80), first[2]);
  first[5] = again;
  for (void* block : first) release(block, 72);
  for (void* block : other) release(block, 40);
}

// Many blocks of every size up to the largest, over many slabs: each aligned, writable and
// apart from every other; sizes beyond the largest come from the general heap.
TEST(ObjectHeap, BlocksOfEverySizeAreAlignedAndApart) {
  struct Held {
    unsigned char* at;
    size_t bytes;
  };
  std::vector<Held> held;
  for (int round = 0; round < 40; round++)
    for (size_t bytes : {size_t{1}, size_t{16}, size_t{17}, size_t{200}, kMaxBlock - 1, kMaxBlock, kMaxBlock + 1,
                         size_t{5000}}) {
      auto* at = static_cast<unsigned char*>(allocate(bytes));
      ASSERT_NE(at, nullptr);
      EXPECT_EQ(address(at) % kAlignment, 0u);
      std::memset(at, static_cast<int>(held.size() & 0xFF), bytes);
      held.push_back({at, bytes});
    }
  std::set<std::pair<uintptr_t, uintptr_t>> spans;
  for (size_t i = 0; i < held.size(); i++) {
    const Held& block = held[i];
    for (size_t k = 0; k < block.bytes; k++) ASSERT_EQ(block.at[k], i & 0xFF) << "block " << i << " overwritten";
    spans.insert({address(block.at), address(block.at) + block.bytes});
  }
  ASSERT_EQ(spans.size(), held.size());
  for (auto span = spans.begin(); std::next(span) != spans.end(); ++span) EXPECT_LE(span->second, std::next(span)->first);
  for (const Held& block : held) release(block.at, block.bytes);
}

} // namespace
