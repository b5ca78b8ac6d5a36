#pragma once
// What a launcher may hand the game that the game must not keep. They run first thing in main,
// before any library opens a file, starts a thread or a child. A child the game starts gets what
// the launcher gave, as if the launcher had started it.
#include <signal.h>

#include <string_view>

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
// started later take the mask on; other blocked signals stay blocked. The launcher's signals are
// noted first, for launcherSignals.
void unblockHandledSignals();
// An address libdbus refuses in DBUS_SESSION_BUS_ADDRESS when no session bus is known (neither
// that variable nor a $XDG_RUNTIME_DIR/bus socket of ours): libdbus would autolaunch dbus-launch
// for SDL, which leaves a dbus-daemon running after the game and on an X server that never
// answers holds the start inside it. A bus that exists is used as before.
void refuseSessionBusAutolaunch();

// What a child is to start with: the mask the launcher gave, and the signals at their default that
// the launcher did not ignore (a library may have ignored SIGPIPE since); SIGCHLD at its default
// whatever the launcher did, as the game has it. Noted at unblockHandledSignals, else at the first
// call.
struct LauncherSignals {
  sigset_t mask;
  sigset_t defaulted;
};
const LauncherSignals& launcherSignals();
// Whether a "NAME=value" entry of the environment is the game's own (refuseSessionBusAutolaunch's),
// which a child does not get.
bool isTheGamesOwnVariable(std::string_view entry);

} // namespace runtime
