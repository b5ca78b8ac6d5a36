#include "runtime/LauncherHandover.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace runtime {
namespace {

constexpr std::string_view kSessionBusEntry = "DBUS_SESSION_BUS_ADDRESS=";

LauncherSignals signalsNow() {
  LauncherSignals now{};
  sigprocmask(SIG_BLOCK, nullptr, &now.mask);
  sigfillset(&now.defaulted);
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0) continue;
    if (!(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN) sigdelset(&now.defaulted, signal);
  }
  sigaddset(&now.defaulted, SIGCHLD);
  return now;
}

// What the handover noted of the launcher's, in one place.
struct Noted {
  LauncherSignals signals = signalsNow();
  bool sessionBusRefused = false;
};
Noted& noted() {
  static Noted state;
  return state;
}

// As libdbus looks for one: the variable (an empty one counts as unset), else a socket of this
// user's at $XDG_RUNTIME_DIR/bus (a link to one is not taken).
bool sessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
  if (!runtimeFolder) return false;
  const std::string bus = std::string(runtimeFolder) + "/bus";
  struct stat info {};
  return ::lstat(bus.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

} // namespace

void openClosedStandardStreams() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one, the lower ones being open by now.
    const int opened = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == stream) continue;
    dup2(opened, stream);
    close(opened);
  }
}

void restoreDefaultChildSignal() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGCHLD, &standard, nullptr);
}

void unblockHandledSignals() {
  noted().signals = signalsNow();
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal : {SIGTERM, SIGINT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaddset(&handled, signal);
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

void refuseSessionBusAutolaunch() {
  if (sessionBusKnown()) return;
  // Not an address type libdbus knows: it answers that there is no bus, and starts none.
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  noted().sessionBusRefused = true;
}

const LauncherSignals& launcherSignals() { return noted().signals; }

bool isTheGamesOwnVariable(std::string_view entry) {
  return noted().sessionBusRefused && entry.substr(0, kSessionBusEntry.size()) == kSessionBusEntry;
}

} // namespace runtime
