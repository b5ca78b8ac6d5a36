#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "kiln/system/desktop/DesktopOpener.h"
#include "platform/support/StandInOpener.h"
#include "runtime/LauncherHandover.h"

namespace {

using DesktopOpener = test_support::StandInOpener;
using DesktopOpenerDeathTest = test_support::StandInOpener;
using kiln::system::desktop::openUrl;
using kiln::system::desktop::reapOpeners;

// The processes whose parent is this one (zombies too), and this process's threads.
size_t childProcesses() {
  size_t children = 0;
  const std::string ours = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("PPid:", 0) == 0) children += line.substr(line.find_first_not_of(" \t", 5)) == ours;
  }
  return children;
}
size_t threads() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// The opener gets the address alone, no terminal to write on and not the game's LD_PRELOAD.
TEST_F(DesktopOpener, AnOpenerOnThePathGetsTheAddressWithoutTheGamesTerminalOrPreload) {
  opener("streams=$(/usr/bin/readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
         "printf '%s\\n' \"$1\" \"${LD_PRELOAD-unset}\" \"$streams\" > given.part && /bin/mv given.part given");
  const char* preload = std::getenv("LD_PRELOAD");
  const std::optional<std::string> previous = preload ? std::optional<std::string>(preload) : std::nullopt;
  ::setenv("LD_PRELOAD", "", 1);
  std::optional<std::string> heard;
  std::string reason;
  const bool started = openUrl("http://www.aiei.ch/atari/", &reason, [&heard](const std::string& end) { heard = end; });
  if (previous) ::setenv("LD_PRELOAD", previous->c_str(), 1);
  else ::unsetenv("LD_PRELOAD");
  ASSERT_TRUE(started) << reason;
  EXPECT_EQ(waitForFile("given"), "http://www.aiei.ch/atari/\nunset\n/dev/null\n/dev/null\n/dev/null\n");
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(heard, "");
}

// The opener starts as if the launcher had started it: with the signals it blocked blocked (the game
// unblocked SIGTERM and SIGINT for itself), those it ignored ignored and no other (a library in the
// game ignored SIGPIPE; SIGCHLD the game took back stays at its default), and with no session bus
// address the launcher did not give. The launcher here blocked SIGINT, SIGUSR1 and SIGTERM and
// ignored SIGHUP and SIGCHLD.
TEST_F(DesktopOpenerDeathTest, TheOpenerGetsTheSignalsAndSessionBusTheLauncherGave) {
  const auto runtimeFolder = folder_ / "runtime";
  std::filesystem::create_directories(runtimeFolder);
  opener("printf '%s\\n' \"${DBUS_SESSION_BUS_ADDRESS-unset}\" > given\n"
         "exec /usr/bin/grep -E '^Sig(Blk|Ign):' /proc/self/status >> given");
  const std::optional<std::string> launcherAddresses[] = {std::nullopt, "unix:path=/x"};
  for (const std::optional<std::string>& address : launcherAddresses) {
    SCOPED_TRACE(address.value_or("no session bus"));
    std::filesystem::remove(folder_ / "given");
    EXPECT_EXIT(
        {
          sigset_t blocked;
          sigemptyset(&blocked);
          for (const int signal : {SIGINT, SIGUSR1, SIGTERM}) sigaddset(&blocked, signal);
          ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
          std::signal(SIGHUP, SIG_IGN);
          std::signal(SIGCHLD, SIG_IGN);
          if (address) ::setenv("DBUS_SESSION_BUS_ADDRESS", address->c_str(), 1);
          else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
          ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
          runtime::restoreDefaultChildSignal();
          runtime::unblockHandledSignals();
          runtime::refuseSessionBusAutolaunch();
          std::signal(SIGPIPE, SIG_IGN);
          std::string reason;
          if (!openUrl("https://example.org/", &reason)) _exit(100);
          if (reapAll() != 0) _exit(101);
          // SIGHUP ignored, and glibc's posix_spawn may ignore its own two signals (32, 33) in a child.
          const std::regex expected(address.value_or("unset") +
                                    "\nSigBlk:\t0000000000004202\nSigIgn:\t0000000[01][08]0000001\n");
          const std::string given = waitForFile("given");
          if (std::regex_match(given, expected)) _exit(0);
          std::fputs(given.c_str(), stderr);
          _exit(1);
        },
        testing::ExitedWithCode(0), "^$");
  }
}

// SDL would answer success whatever the opener does: the game hears how it ended itself, at a
// frame after the click, never by waiting for it. Each stand-in ends only once told to (or gives
// up after a few seconds), so an end heard before that was waited for.
TEST_F(DesktopOpener, TheOpenersEndIsHeardAtAFrameAfterTheClick) {
  struct Case {
    const char* script;
    std::string end;  // "" for an opener that took the address
  };
  const Case cases[] = {
      {"exit 0", ""},
      {"exit 3", "xdg-open exited with status 3"},
      {"kill -TERM $$", "xdg-open was ended by signal 15"},
  };
  for (const Case& test : cases) {
    std::filesystem::remove(folder_ / "go");
    opener(std::string("i=0; while [ ! -e go ] && [ $i -lt 300 ]; do /bin/sleep 0.01; i=$((i + 1)); done\n") +
           test.script);
    std::optional<std::string> heard;
    std::string reason;
    ASSERT_TRUE(openUrl("https://example.org/credits", &reason, [&heard](const std::string& end) { heard = end; }))
        << reason;
    EXPECT_EQ(reapOpeners(), 1U) << test.script;
    ASSERT_FALSE(heard) << test.script << ": heard before the opener was told to end";
    std::ofstream(folder_ / "go").put('\n');
    EXPECT_EQ(reapAll(), 0U) << test.script;
    EXPECT_EQ(heard, test.end) << test.script;
  }
}

// No thread waits for an opener, and every one that ended is reaped: a thousand in a row leave
// no zombie, and openers that run on (their browser open) keep no thread.
TEST_F(DesktopOpener, OpenersKeepNoThreadAndLeaveNoZombie) {
  const size_t threadsBefore = threads(), childrenBefore = childProcesses();
  opener("exit 3");
  size_t heard = 0;
  std::string reason;
  for (int click = 0; click < 1000; ++click) {
    ASSERT_TRUE(openUrl("https://example.org/", &reason, [&heard](const std::string&) { ++heard; })) << reason;
    reapOpeners();
  }
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(heard, 1000U);
  EXPECT_EQ(childProcesses(), childrenBefore);

  opener("/bin/sleep 60 & echo $! > browser.$$.part && /bin/mv browser.$$.part browser.$$; wait $!");
  heard = 0;
  std::vector<pid_t> browsers;
  for (int click = 0; click < 34; ++click)
    ASSERT_TRUE(openUrl("https://example.org/", &reason, [&heard](const std::string&) { ++heard; })) << reason;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (browsers.size() < 34 && std::chrono::steady_clock::now() < end) {
    browsers.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() != ".part" && entry.path().filename().string().rfind("browser.", 0) == 0)
        browsers.push_back(std::stoi(waitForFile(entry.path().filename().string())));
  }
  EXPECT_EQ(reapOpeners(), 34U);
  EXPECT_EQ(threads(), threadsBefore);
  EXPECT_EQ(heard, 0U);
  for (const pid_t browser : browsers) ::kill(browser, SIGTERM);  // each opener then ends with its browser
  ASSERT_EQ(browsers.size(), 34U);
}

} // namespace
