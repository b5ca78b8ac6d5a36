#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "runtime/LauncherHandover.h"

namespace {

// Where a descriptor leads; "" when it is closed.
std::string target(int descriptor) {
  char path[256] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : "";
}

// Each closed one of the three leads to /dev/null afterwards, each open one where it led, and the
// next file opened is not taken for a standard stream. The child exits with a bit per fault.
TEST(LauncherHandoverDeathTest, EveryClosedStandardStreamIsDevNullAndNoOtherChanges) {
  for (int closed = 1; closed < 8; ++closed) {
    SCOPED_TRACE("closed mask " + std::to_string(closed));
    EXPECT_EXIT(
        {
          int pipeEnds[2];
          if (::pipe(pipeEnds) != 0) _exit(100);
          for (int stream = 0; stream <= 2; ++stream) ::dup2(pipeEnds[1], stream);
          ::close(pipeEnds[0]);
          ::close(pipeEnds[1]);
          const std::string open = target(0);
          for (int stream = 0; stream <= 2; ++stream)
            if (closed & (1 << stream)) ::close(stream);
          runtime::openClosedStandardStreams();
          int faults = 0;
          for (int stream = 0; stream <= 2; ++stream)
            if (target(stream) != ((closed & (1 << stream)) ? "/dev/null" : open)) faults |= 1 << stream;
          const int next = ::open("/proc/self/stat", O_RDONLY);
          if (next <= 2) faults |= 8;
          _exit(faults);
        },
        testing::ExitedWithCode(0), "");
  }
}

// With SIGCHLD ignored the kernel reaps a child itself and waitpid answers ECHILD; taken back to
// its default, the child's own status is heard.
TEST(LauncherHandoverDeathTest, AChildOfALauncherThatIgnoredSigchldIsHeard) {
  for (const bool restored : {false, true}) {
    SCOPED_TRACE(restored ? "taken back" : "left ignored");
    EXPECT_EXIT(
        {
          std::signal(SIGCHLD, SIG_IGN);
          if (restored) runtime::restoreDefaultChildSignal();
          const pid_t child = ::fork();
          if (child == 0) _exit(3);
          int status = 0;
          const pid_t waited = ::waitpid(child, &status, 0);
          _exit(waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : 9);
        },
        testing::ExitedWithCode(restored ? 3 : 9), "");
  }
}

// With every signal blocked first, a bit for each handled signal still blocked, and one for a
// signal the game does not handle that no longer is.
int maskFaults() {
  sigset_t blocked;
  sigfillset(&blocked);
  sigprocmask(SIG_BLOCK, &blocked, nullptr);
  runtime::unblockHandledSignals();
  sigset_t now;
  sigprocmask(SIG_BLOCK, nullptr, &now);
  const int handled[] = {SIGTERM, SIGINT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
  int faults = 0, bit = 1;
  for (const int signal : handled) {
    if (sigismember(&now, signal)) faults |= bit;
    bit <<= 1;
  }
  if (!sigismember(&now, SIGUSR1) || !sigismember(&now, SIGHUP)) faults |= bit;
  return faults;
}

// A launcher's blocked SIGTERM would be pending for ever: the handled signals are unblocked, and a
// signal the game does not handle stays as the launcher left it.
TEST(LauncherHandoverDeathTest, TheSignalsTheGameHandlesAreUnblockedAndNoOther) {
  EXPECT_EXIT(_exit(maskFaults()), testing::ExitedWithCode(0), "");
}

// What $XDG_RUNTIME_DIR/bus is in a case.
enum class Bus { kNoRuntimeFolder, kNone, kFile, kLinkToSocket, kSocket };

void makeBus(Bus bus, const std::filesystem::path& folder) {
  const auto socketAt = [](const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) _exit(100);
  };
  if (bus == Bus::kFile) std::ofstream(folder / "bus") << "not a socket";
  if (bus == Bus::kSocket) socketAt(folder / "bus");
  if (bus == Bus::kLinkToSocket) {
    socketAt(folder / "elsewhere");
    std::filesystem::create_symlink(folder / "elsewhere", folder / "bus");
  }
}

// Where libdbus would autolaunch a bus (no address, no socket of ours at $XDG_RUNTIME_DIR/bus) the
// address is one it refuses, and the game's own; an address given or a bus there stays as it was.
TEST(LauncherHandoverDeathTest, ASessionBusIsRefusedOnlyWhereLibdbusWouldStartOne) {
  struct Case {
    const char* what;
    std::optional<std::string> address;  // the launcher's DBUS_SESSION_BUS_ADDRESS
    Bus bus;
    bool refused;
  };
  const Case cases[] = {
      {"no address and no runtime folder", std::nullopt, Bus::kNoRuntimeFolder, true},
      {"no address and no bus", std::nullopt, Bus::kNone, true},
      {"a file where the bus would be", std::nullopt, Bus::kFile, true},
      {"a link to a socket", std::nullopt, Bus::kLinkToSocket, true},
      {"a bus socket", std::nullopt, Bus::kSocket, false},
      {"an address given", "unix:path=/nowhere", Bus::kNone, false},
      {"an empty address", "", Bus::kNone, true},
      {"an empty address and a bus socket", "", Bus::kSocket, false},
  };
  const auto folder = std::filesystem::temp_directory_path() / ("ozmira-bus-" + std::to_string(::getpid()));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    EXPECT_EXIT(
        {
          if (test.address) ::setenv("DBUS_SESSION_BUS_ADDRESS", test.address->c_str(), 1);
          else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
          if (test.bus == Bus::kNoRuntimeFolder) ::unsetenv("XDG_RUNTIME_DIR");
          else ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
          makeBus(test.bus, folder);
          runtime::refuseSessionBusAutolaunch();
          const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
          const auto expected = test.refused ? std::optional<std::string>("disabled:") : test.address;
          int faults = (now ? std::optional<std::string>(now) : std::nullopt) != expected;
          if (runtime::isTheGamesOwnVariable("DBUS_SESSION_BUS_ADDRESS=x") != test.refused) faults |= 2;
          if (runtime::isTheGamesOwnVariable("DBUS_SYSTEM_BUS_ADDRESS=x")) faults |= 4;
          _exit(faults);
        },
        testing::ExitedWithCode(0), "");
  }
  std::filesystem::remove_all(folder);
}

} // namespace
