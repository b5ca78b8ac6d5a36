#pragma once
// What a launcher may hand the game that the game must not keep. They run first thing in main,
// before any library opens a file, starts a thread or a child.
namespace runtime {

// /dev/null on each of descriptors 0-2 that is closed (a launcher's `>&- 2>&-`): else the first
// file a library opens (the X connection, say) becomes standard error, and the game's lines go
// into it.
void openClosedStandardStreams();
// SIGCHLD back to its default when a launcher ignored it: then the kernel reaps every child
// itself, nobody hears how a link opener ended, and a child's id may already be another's.
void restoreDefaultChildSignal();
// SIGTERM, SIGINT and the fatal signals the game handles unblocked when a launcher handed them
// blocked (the mask is inherited): else SIGTERM waits for ever and the game plays on. Threads
// started later take the mask on; other blocked signals stay blocked.
void unblockHandledSignals();

} // namespace runtime
