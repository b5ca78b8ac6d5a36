#pragma once
// Rows of a large bitmap lie pages apart, and the hardware prefetcher starts over on each new
// page: while one row of a box is worked on, the lines of the row a few below are asked for.
// Measured on a 208 × 512 box of a 1920-wide buffer: a fill or copy takes about half the time.
#include <cstddef>
#include <cstdint>

namespace render {

inline constexpr int64_t kPrefetchRowsAhead = 4;
// Narrower rows (a small sprite's) are a line or two, which the loop reaches about as soon.
inline constexpr size_t kPrefetchFromWidth = 64;

// The count pixels from row on, to be read.
inline void prefetchRow(const uint32_t* row, size_t count) {
  for (size_t i = 0; i < count; i += 16) __builtin_prefetch(row + i, 0, 3);
}

// The same, to be written.
inline void prefetchRowForWrite(uint32_t* row, size_t count) {
  for (size_t i = 0; i < count; i += 16) __builtin_prefetch(row + i, 1, 3);
}

// Before row y of a box rows high: the row kPrefetchRowsAhead below, count pixels of it from out
// (and from in, unless null), the rows the strides apart.
inline void prefetchRowsAhead(int64_t y, int64_t rows, uint32_t* out, size_t outStride, const uint32_t* in,
                              size_t inStride, size_t count) {
  if (count < kPrefetchFromWidth || y + kPrefetchRowsAhead >= rows) return;
  const size_t ahead = static_cast<size_t>(y + kPrefetchRowsAhead);
  prefetchRowForWrite(out + ahead * outStride, count);
  if (in) prefetchRow(in + ahead * inStride, count);
}

} // namespace render
