/*
 * Checks which line and exit status SIGTERM or SIGINT ends a process with while EndingOnSignals
 * objects nest and go out of scope. Each case's body raises a signal in a death-test child, and
 * the parent matches the child's exit status and standard error. A separate test checks the status
 * worked out from a signal number.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "backend/sdl/EndingOnSignals.h"
#include "runtime/HeldStandardError.h"

namespace {

using backend::sdl::EndingOnSignals;

void exitWith42(int) { _exit(42); }

// One made inside another holds until it ends; then the outer one again, and after the last what
// was in place before. The line goes where standard error was when the ending was made.
TEST(EndingOnSignalsDeathTest, TheInnermostEndingHoldsAndTheOuterComesBack) {
  struct Case {
    const char* what;
    std::function<void()> body;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"the inner one",
       [] {
         // The first pair answers SIGTERM and the second SIGINT, so with both objects alive
         // SIGTERM gives 9 here, not 7, 8 or 10.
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
         // Set inside the child, so the handler does not outlast this case in the test process.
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A body that returns exits with 0, which no case expects, so an unhandled ending fails.
    EXPECT_EXIT(
        {
          c.body();
          _exit(0);
        },
        testing::ExitedWithCode(c.status), c.said);
  }
}

TEST(EndingOnSignals, StatusOfASignalIsTheShells) {
  // 128 plus the signal number: SIGTERM is 15, SIGINT 2.
  EXPECT_EQ(EndingOnSignals::statusOfSignal(SIGTERM), 143);
  EXPECT_EQ(EndingOnSignals::statusOfSignal(SIGINT), 130);
}

} // namespace
