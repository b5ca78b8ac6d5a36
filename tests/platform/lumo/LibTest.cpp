#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kiln/Clock.h"
#include "kiln/system/System.h"
#include "lumo/Lib.h"
#include "lumo/net/URLRequest.h"
#include "platform/support/StandInOpener.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/TopLevel.h"
#include "support/WarningRecorder.h"

namespace {

using lumo::Lib;

// The timer is the whole milliseconds since the start, cut to a signed 32-bit number. With a start
// at 1000, a clock of 1016.9 gives 16.
TEST(Lib, GetTimerCountsFromTheStartAndWrapsAt32Bits) {
  kiln::ManualClock clock(1000);
  EXPECT_EQ(Lib::getTimer(), 0);
  clock.set(1016.9);
  EXPECT_EQ(Lib::getTimer(), 16);
  clock.set(1000 + 2147483647.0);
  EXPECT_EQ(Lib::getTimer(), 2147483647);
  clock.advance(1);
  // One past the largest value wraps to the smallest. It is written as a subtraction because
  // 2147483648 does not fit in an int.
  EXPECT_EQ(Lib::getTimer(), -2147483647 - 1);
  // A full turn of 4294967296 ms brings the count back to 0, so 5 ms more reads as 5.
  clock.set(1000 + 4294967296.0 + 5);
  EXPECT_EQ(Lib::getTimer(), 5);
}

TEST(Lib, OnlyAbsoluteWebAddressesAreOpened) {
  struct Case {
    std::string url;
    bool safe;
  };
  const Case cases[] = {
      {"https://example.org/credits", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/a?b=c#d", true},
      {"https://example.org/" + std::string(2028, 'a'), true},  // 2048 bytes
      {"https://example.org/" + std::string(2029, 'a'), false},
      {"", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"example.org", false},
      {"/usr/bin/xterm", false},
      {"https://example.org/a b", false},
      {"https://example.org/\ttab", false},
      {"https://example.org/\nline", false},
      {"https://example.org/\x7F", false},
      {" https://example.org", false},
      {"https://example.org/;rm -rf ~", false},
  };
  for (const Case& test : cases) EXPECT_EQ(Lib::isSafeUrl(test.url), test.safe) << test.url;

  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("file:///etc/passwd"), "_blank");
  // A null request is reported as an empty address instead of being dereferenced.
  Lib::getURL(nullptr);
  const std::string errors = warnings.text();
  EXPECT_EQ(errors,
            "lumo: not opening \"file:///etc/passwd\": only absolute http and https addresses are opened\n"
            "lumo: not opening \"\": only absolute http and https addresses are opened\n");
}

using LibOpener = test_support::StandInOpener;

TEST_F(LibOpener, AnAddressThatNoOpenerTakesIsOneWarningNamingIt) {
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
  EXPECT_EQ(warnings.text(),
            "lumo: cannot open \"https://github.com/rbanffy/3270font\": no xdg-open on the PATH to hand it to a "
            "browser\n");
}

TEST_F(LibOpener, AnOpenerThatFailsIsOneWarningWithTheAddressAndItsStatus) {
  // The argument is the body of the script that takes the place of xdg-open.
  opener("exit 3");
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
  // Returns how many openers are still running; 0 means that the status has been collected and its
  // warning written.
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(warnings.text(), "lumo: opening \"https://github.com/rbanffy/3270font\": xdg-open exited with status 3\n");
}

// A real xdg-open that finds no browser writes a screenful per click; standard error (and
// standard output) keep only the game's own line for each.
TEST_F(LibOpener, FiveClicksOnAnOpenerThatPrintsAndFailsPutOnlyOurLinesOnStandardError) {
  // Each click prints eight lines to either stream, so five clicks would leave 80 foreign lines if
  // the child inherited them.
  opener("for i in 1 2 3 4 5 6 7 8; do echo \"xdg-open: no method available $i\"; echo \"line $i\" >&2; done\nexit 3");
  const auto captured = folder_ / "stderr.txt";
  // Text already buffered must go out first, or it would land in the captured file.
  std::fflush(stdout);
  const int savedOut = ::dup(1), savedError = ::dup(2);
  // Both streams are pointed at this one open file and share its offset, so their writes follow
  // each other instead of overwriting.
  const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, 1);
  ::dup2(file, 2);
  ::close(file);
  for (int click = 0; click < 5; ++click) {
    Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
    kiln::system::desktop::reapOpeners();
  }
  // The openers are reaped while the streams are still redirected, since their warnings are
  // written at that moment.
  const size_t running = reapAll();
  std::fflush(stdout);
  ::dup2(savedOut, 1);
  ::dup2(savedError, 2);
  ::close(savedOut);
  ::close(savedError);
  // Checked only after the streams are restored, so that a failure message reaches the terminal
  // and not the file.
  EXPECT_EQ(running, 0U);
  std::string ours;
  for (int click = 0; click < 5; ++click)
    ours += "lumo: opening \"https://github.com/rbanffy/3270font\": xdg-open exited with status 3\n";
  EXPECT_EQ(waitForFile("stderr.txt"), ours);
}

// The error box needs a desktop; without one the text still reaches standard
// error and the process ends with -1 instead of hanging or crashing.
TEST(FatalReporter, WithoutADisplayTheErrorGoesToStandardErrorAndExitsWithMinusOne) {
  // This style starts the test binary afresh for the child instead of continuing in a fork, which
  // matters once other threads exist.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The variables are unset in the child only. Its exit code of -1 is seen as 255, because the
  // system keeps the low eight bits, and the expected text is matched as a regular expression.
  EXPECT_EXIT(
      {
        // Nor the Wayland desktop that the runtime folder's wayland-0 would reach.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"}) unsetenv(variable);
        kiln::system::System::installFatalReporter();
        const int code = runtime::runTopLevel([]() -> int {
          throw runtime::Exception(runtime::Dyn("Cannot read the asset manifest \"./manifest/default.json\": file not found"));
        });
        kiln::system::System::exit(code);
      },
      testing::ExitedWithCode(255),
      "Error: Cannot read the asset manifest \"./manifest/default.json\": file not found");
}

} // namespace
