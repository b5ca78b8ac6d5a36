#pragma once
// For programs (never called by the libraries): keeps freed heap memory in the process. Mesa's
// llvmpipe allocates its fragment state (some 32 KB) at every texture switch and frees it all
// when the frame is done; glibc hands large frees back to the system at once, and the next frame
// faults the pages in again, which costs more than the drawing. This keeps blocks below 1 MB in
// the heap and the heap's freed top up to 64 MB. Blocks from 1 MB on (pictures, buffers, decoded
// sounds: made once, not every frame) keep mappings of their own, so that their memory goes back
// to the system when they are freed instead of staying resident as a hole in the heap. A no-op
// off glibc.
namespace runtime {

// What keepFreedHeap sets; the bench scripts give SDL's testsprite2 the same (bench/HeapTunables.cpp).
inline constexpr int keptMmapThreshold = 1024 * 1024;
inline constexpr int keptTrimThreshold = 64 * 1024 * 1024;

void keepFreedHeap();
// Hands what the heap holds freed back to the system now, wherever it lies, past the threshold
// above: for the end of something large and rare (an overlay closed, its textures deleted), never
// every frame. Memory freed then is otherwise held for good, as a hole the next frames do not
// fill. A no-op off glibc.
void giveBackFreedHeap();

} // namespace runtime
