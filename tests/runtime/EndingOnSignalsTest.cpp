/*
 * Checks how EndingOnSignals ends a process on SIGTERM or SIGINT: which line reaches standard
 * error and which exit status is given. The signals are raised in child processes, through death
 * tests or fork, because an ending that works takes its process down. The parent then compares
 * status and output. The cases cover nesting, earlier handlers, ignored signals, a condition that
 * switches the ending off, and endings made on another thread while the signal arrives.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "runtime/EndingOnSignals.h"
#include "runtime/HeldStandardError.h"

namespace {

using runtime::EndingOnSignals;

// _exit may be called from a signal handler, as it skips exit handlers and stdio flushing. No
// ending here uses 42, so that status shows that the earlier handler ran.
void exitWith42(int) { _exit(42); }

// One made inside another holds until it ends; then the outer one again, and after the last what
// was in place before. The line goes where standard error was when the ending was made.
TEST(EndingOnSignalsDeathTest, TheInnermostEndingHoldsAndTheOuterComesBack) {
  // In the bodies the first argument of an ending is the line and status for SIGTERM, the second
  // those for SIGINT. Their statuses differ, so the exit code tells which one acted.
  struct Case {
    const char* what;
    std::function<void()> body;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"the inner one",
       [] {
         const EndingOnSignals outer({"outer\n", 7}, {"", 8});
         const EndingOnSignals inner({"inner\n", 9}, {"", 10});
         std::raise(SIGTERM);
       },
       9, "^inner\n$"},
      {"SIGINT of the inner one",
       [] {
         const EndingOnSignals outer({"outer\n", 7}, {"outer\n", 8});
         const EndingOnSignals inner({"inner\n", 9}, {"", 10});
         std::raise(SIGINT);
       },
       10, "^$"},
      {"the outer one once the inner has ended",
       [] {
         const EndingOnSignals outer({"outer\n", 7}, {"", 8});
         { const EndingOnSignals inner({"inner\n", 9}, {"", 10}); }
         std::raise(SIGTERM);
       },
       7, "^outer\n$"},
      {"the handler before, once the last has ended",
       [] {
         std::signal(SIGTERM, exitWith42);
         { const EndingOnSignals ending({"ending\n", 9}, {"", 10}); }
         std::raise(SIGTERM);
       },
       42, "^$"},
      {"the line while standard error is held",
       [] {
         const EndingOnSignals ending({"ending\n", 9}, {"", 10});
         const runtime::HeldStandardError held;
         std::raise(SIGTERM);
       },
       9, "^ending\n$"},
      {"not SIGINT, which the launcher ignored",
       [] {
         // SIGINT must be ignored before the ending is made. The first raise then passes without
         // effect and SIGTERM gives 9; had SIGINT been taken over, the status would be 10.
         std::signal(SIGINT, SIG_IGN);
         const EndingOnSignals ending({"ending\n", 9}, {"interrupted\n", 10});
         std::raise(SIGINT);
         std::raise(SIGTERM);
       },
       9, "^ending\n$"},
      {"nothing while it does not hold, the signal counted",
       [] {
         // The third value is asked whether the ending holds. When it says false, raise returns
         // and the process goes on.
         const EndingOnSignals ending({"ending\n", 9, [] { return false; }}, {"", 10});
         const int before = EndingOnSignals::passedOver();
         std::raise(SIGTERM);
         // A wrong count leaves with 3 instead of the expected 0, which is how the child reports
         // it to the parent.
         if (EndingOnSignals::passedOver() != before + 1) _exit(3);
       },
       0, "^$"},
      {"the ending while it holds",
       [] {
         const EndingOnSignals ending({"ending\n", 9, [] { return true; }}, {"", 10});
         std::raise(SIGTERM);
       },
       9, "^ending\n$"},
      {"nothing, once the last has ended, on SIGTERM that the launcher ignored",
       [] {
         // The ended ending must put back "ignore", not the default action, which would kill the
         // process before it reaches _exit(0).
         std::signal(SIGTERM, SIG_IGN);
         { const EndingOnSignals ending({"ending\n", 9}, {"", 10}); }
         std::raise(SIGTERM);
       },
       0, "^$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A status of 0 means the body returned, so the signal did not end the process.
    EXPECT_EXIT(
        {
          c.body();
          _exit(0);
        },
        testing::ExitedWithCode(c.status), c.said);
  }
}

// Endings made and ended on another thread while a signal comes on this one: the handler reads one
// whole ending (its line with its own status), or none and what was in place before.
TEST(EndingOnSignals, AnEndingMadeOnAnotherThreadIsReadWholeOrNotAtAll) {
  // The lines differ greatly in length and go with different statuses, so text, length or status
  // mixed from two endings fails the comparison.
  const std::string shortLine = "made on the other thread\n", longLine = std::string(300, 'x') + "\n";
  for (int attempt = 0; attempt < 200; ++attempt) {
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(output[1], STDERR_FILENO);
      ::close(output[0]);
      std::signal(SIGTERM, exitWith42);
      // The signal waits for 1 + attempt * 5 rounds, from 1 in the first attempt to 996 in the
      // last, so it meets the maker at varying points.
      std::atomic<int> made{0};
      // The thread loops forever and is never joined; the child leaves through _exit, which stops
      // it without running destructors.
      std::thread maker([&] {
        for (;;) {
          const EndingOnSignals outer({shortLine, 7}, {"", 8});
          { const EndingOnSignals inner({longLine, 9}, {"", 10}); }
          made.fetch_add(1);
        }
      });
      while (made.load() < 1 + attempt * 5) std::this_thread::yield();
      // raise delivers the signal to the calling thread, so the handler runs here while the maker
      // keeps changing the endings.
      std::raise(SIGTERM);
      _exit(1);
    }
    ::close(output[1]);
    std::string said;
    char bytes[512];
    // Reading ends only when no write end is open, which is why the parent closed its own copy
    // first.
    for (ssize_t n; (n = ::read(output[0], bytes, sizeof bytes)) > 0;) said.append(bytes, static_cast<size_t>(n));
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "attempt " << attempt << " ended by signal " << WTERMSIG(status);
    const int code = WEXITSTATUS(status);
    // Status 42 means that no ending was in place at that moment, so nothing may have been
    // written.
    const std::string expected = code == 7 ? shortLine : code == 9 ? longLine : "";
    ASSERT_TRUE(code == 7 || code == 9 || code == 42) << "attempt " << attempt << " exited with " << code;
    ASSERT_EQ(said, expected) << "attempt " << attempt << " exited with " << code;
  }
}

// The status an ending gives is what a shell tells of a process the signal killed, so a launcher
// reads a start ended by SIGTERM as it would any killed program.
TEST(EndingOnSignalsDeathTest, ItsStatusIsWhatAShellTellsOfAKilledProcess) {
  for (const auto& [signal, name] : {std::pair{SIGTERM, "TERM"}, std::pair{SIGINT, "INT"}}) {
    SCOPED_TRACE(name);
    // The outer shell's own "Terminated" goes nowhere.
    const std::string command =
        std::string("/bin/sh -c '/bin/sh -c \"kill -s ") + name + " \\$\\$\"; echo $?' 2>/dev/null";
    // The escaped \$\$ is left for the inner shell to expand, so that one kills itself and the
    // outer shell prints its status, usually 128 plus the signal number: 143 for SIGTERM.
    std::FILE* shell = ::popen(command.c_str(), "r");
    ASSERT_NE(shell, nullptr);
    int told = -1;
    ASSERT_EQ(std::fscanf(shell, "%d", &told), 1);
    ::pclose(shell);
    // An ignored signal stays ignored in started programs, so the inner shell survives and 0 is
    // printed, leaving no status to compare with.
    if (told == 0) GTEST_SKIP() << "SIG" << name << " is ignored by whoever started the tests";
    EXPECT_EXIT(
        {
          const EndingOnSignals ending({"", EndingOnSignals::statusOfSignal(SIGTERM)},
                                       {"", EndingOnSignals::statusOfSignal(SIGINT)});
          std::raise(signal);
          _exit(0);
        },
        testing::ExitedWithCode(told), "");
  }
}

} // namespace
