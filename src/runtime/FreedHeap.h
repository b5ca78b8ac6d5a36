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

void keepFreedHeap();
// Hands the heap's free pages back to the system, wherever they lie: for a moment when much that
// was made once has gone (an overlay closed), whose freed blocks would otherwise stay resident.
void giveBackFreedHeap();

} // namespace runtime
