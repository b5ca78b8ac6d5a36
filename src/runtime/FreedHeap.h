#pragma once
// For programs (never called by the libraries): keeps freed heap memory in the process. Mesa's
// llvmpipe allocates its fragment state (some 32 KB) at every texture switch and frees it all
// when the frame is done; glibc hands large frees back to the system at once, and the next frame
// faults the pages in again, which costs more than the drawing. This sets the thresholds glibc's
// own sliding rule reaches once it has seen a large block freed. A no-op off glibc.
namespace runtime {

void keepFreedHeap();

} // namespace runtime
