#pragma once
// Zeroed memory for large pixel stores (a camera's 1920 × 1080 buffer, a sprite sheet), mapped on
// its own and, where the system offers them, in 2 MB pages. Their rows lie a page or more apart
// in 4 KB pages, so a box drawn into them misses the TLB on almost every row; a 2 MB page holds
// some 260 rows of a 1920-wide bitmap. Pages become resident when first written, 2 MB at a time.
#include <cstddef>

namespace runtime {

// From this size on, allocateZeroed maps huge pages (below it, calloc).
inline constexpr size_t kHugePagesFrom = size_t(4) << 20;

// bytes of zeroed memory, null when there is none; freed with freeZeroed and the same size.
void* allocateZeroed(size_t bytes);
void freeZeroed(void* memory, size_t bytes);
// Asks that the 2 MB pages lying whole inside memory's bytes, not yet written, become resident
// 2 MB at a time when first written (for memory from elsewhere, a vector's): without the advice
// each 4 KB page faults on its own, which for a 1920 × 1080 copy costs tens of milliseconds.
void adviseHugePages(void* memory, size_t bytes);

} // namespace runtime
