#pragma once
// The memory make's objects live in. A block of up to kMaxBlock bytes comes from a slab of blocks
// of its size (in 16-byte steps), handed out in order: objects of one size made one after another
// (a sprite's points, the sprites a state makes in a loop) lie side by side, and a pass over many
// of them reads fewer cache lines and pages than blocks strewn through the general heap between
// their bitmaps' pixels. A freed block is the next one its size hands out; slabs stay for the
// life of the process. Larger blocks come from operator new. Safe to use from any thread.
#include <cstddef>

namespace runtime::objectHeap {

inline constexpr std::size_t kMaxBlock = 1024;
inline constexpr std::size_t kAlignment = 16;  // of every block

void* allocate(std::size_t bytes);
void release(void* block, std::size_t bytes);  // bytes as given to allocate

} // namespace runtime::objectHeap
