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

#include "backend/sdl/SdlOpener.h"
#include "kiln/Clock.h"
#include "kiln/system/System.h"
#include "lumo/Lib.h"
#include "lumo/net/URLRequest.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/TopLevel.h"
#include "support/WarningRecorder.h"

namespace {

using lumo::Lib;

TEST(Lib, GetTimerCountsFromTheStartAndWrapsAt32Bits) {
  kiln::ManualClock clock(1000);
  EXPECT_EQ(Lib::getTimer(), 0);
  clock.set(1016.9);
  EXPECT_EQ(Lib::getTimer(), 16);
  clock.set(1000 + 2147483647.0);
  EXPECT_EQ(Lib::getTimer(), 2147483647);
  clock.advance(1);
  EXPECT_EQ(Lib::getTimer(), -2147483647 - 1);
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
  Lib::getURL(nullptr);
  const std::string errors = warnings.text();
  EXPECT_EQ(errors,
            "lumo: not opening \"file:///etc/passwd\": only absolute http and https addresses are opened\n"
            "lumo: not opening \"\": only absolute http and https addresses are opened\n");
}

// The opener is whatever xdg-open the PATH holds: a folder that has none, then one whose
// stand-in xdg-open runs a few shell lines (commands by their full paths: the PATH holds no more).
class LibOpener : public testing::Test {
protected:
  LibOpener() {
    folder_ = std::filesystem::temp_directory_path() / ("ozmira-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    if (const char* path = std::getenv("PATH")) path_ = path;
    ::setenv("PATH", folder_.c_str(), 1);
  }
  ~LibOpener() override {
    backend::sdl::endOpeners();
    reapAll();
    if (path_) ::setenv("PATH", path_->c_str(), 1);
    else ::unsetenv("PATH");
    std::filesystem::remove_all(folder_);
  }
  // A stand-in xdg-open that runs these shell lines in the test's folder.
  void opener(const std::string& script) const {
    const auto file = folder_ / "xdg-open";
    std::ofstream(file) << "#!/bin/sh\ncd '" << folder_.string() << "' || exit 99\n" << script << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  // Hears ended openers as the frame loop would, until none runs; how many still run after 20 s.
  static size_t reapAll() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t running = backend::sdl::reapOpeners();
    while (running > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      running = backend::sdl::reapOpeners();
    }
    return running;
  }
  // What a file the stand-in wrote holds, once it is there (written whole by a rename).
  std::string waitForFile(const std::string& name) const {
    const auto file = folder_ / name;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
  std::optional<std::string> path_;
};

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

TEST_F(LibOpener, AnAddressThatNoOpenerTakesIsOneWarningNamingIt) {
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
  EXPECT_EQ(warnings.text(),
            "lumo: cannot open \"https://github.com/rbanffy/3270font\": no xdg-open on the PATH to hand it to a "
            "browser\n");
}

// The opener gets the address alone, no terminal to write on and not the game's LD_PRELOAD.
TEST_F(LibOpener, AnOpenerOnThePathGetsTheAddressWithoutTheGamesTerminalOrPreload) {
  opener("streams=$(/usr/bin/readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
         "printf '%s\\n' \"$1\" \"${LD_PRELOAD-unset}\" \"$streams\" > given.part && /bin/mv given.part given");
  const char* preload = std::getenv("LD_PRELOAD");
  const std::optional<std::string> previous = preload ? std::optional<std::string>(preload) : std::nullopt;
  ::setenv("LD_PRELOAD", "", 1);
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("http://www.aiei.ch/atari/"), "_blank");
  if (previous) ::setenv("LD_PRELOAD", previous->c_str(), 1);
  else ::unsetenv("LD_PRELOAD");
  EXPECT_EQ(waitForFile("given"), "http://www.aiei.ch/atari/\nunset\n/dev/null\n/dev/null\n/dev/null\n");
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(warnings.text(), "");
}

// SDL would answer success whatever the opener does: the game hears how it ended itself, at a
// frame after the click, never by waiting for it. Each stand-in ends only once told to (or gives
// up after a few seconds), so an end heard before that was waited for.
TEST_F(LibOpener, TheOpenersEndIsHeardAtAFrameAfterTheClick) {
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
    ASSERT_TRUE(backend::sdl::openUrl("https://example.org/credits", &reason,
                                      [&heard](const std::string& end) { heard = end; }))
        << reason;
    EXPECT_EQ(backend::sdl::reapOpeners(), 1U) << test.script;
    ASSERT_FALSE(heard) << test.script << ": heard before the opener was told to end";
    std::ofstream(folder_ / "go").put('\n');
    EXPECT_EQ(reapAll(), 0U) << test.script;
    EXPECT_EQ(heard, test.end) << test.script;
  }
}

TEST_F(LibOpener, AnOpenerThatFailsIsOneWarningWithTheAddressAndItsStatus) {
  opener("exit 3");
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(warnings.text(), "lumo: opening \"https://github.com/rbanffy/3270font\": xdg-open exited with status 3\n");
}

// A real xdg-open that finds no browser writes a screenful per click; standard error (and
// standard output) keep only the game's own line for each.
TEST_F(LibOpener, FiveClicksOnAnOpenerThatPrintsAndFailsPutOnlyOurLinesOnStandardError) {
  opener("for i in 1 2 3 4 5 6 7 8; do echo \"xdg-open: no method available $i\"; echo \"line $i\" >&2; done\nexit 3");
  const auto captured = folder_ / "stderr.txt";
  std::fflush(stdout);
  const int savedOut = ::dup(1), savedError = ::dup(2);
  const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, 1);
  ::dup2(file, 2);
  ::close(file);
  for (int click = 0; click < 5; ++click) {
    Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
    backend::sdl::reapOpeners();
  }
  const size_t running = reapAll();
  std::fflush(stdout);
  ::dup2(savedOut, 1);
  ::dup2(savedError, 2);
  ::close(savedOut);
  ::close(savedError);
  EXPECT_EQ(running, 0U);
  std::string ours;
  for (int click = 0; click < 5; ++click)
    ours += "lumo: opening \"https://github.com/rbanffy/3270font\": xdg-open exited with status 3\n";
  EXPECT_EQ(waitForFile("stderr.txt"), ours);
}

// No thread waits for an opener, and every one that ended is reaped: a thousand in a row leave
// no zombie, openers that never end keep no thread, and at exit they end without being waited
// for while what they started (the browser) stays.
TEST_F(LibOpener, OpenersKeepNoThreadLeaveNoZombieAndEndWithTheGame) {
  const size_t threadsBefore = threads(), childrenBefore = childProcesses();
  opener("exit 3");
  size_t heard = 0;
  std::string reason;
  for (int click = 0; click < 1000; ++click) {
    ASSERT_TRUE(backend::sdl::openUrl("https://example.org/", &reason, [&heard](const std::string&) { ++heard; }))
        << reason;
    backend::sdl::reapOpeners();
  }
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(heard, 1000U);
  EXPECT_EQ(childProcesses(), childrenBefore);

  opener("/bin/sleep 60 & echo $! > browser.$$.part && /bin/mv browser.$$.part browser.$$; wait $!");
  heard = 0;
  std::vector<pid_t> browsers;
  for (int click = 0; click < 34; ++click) {
    ASSERT_TRUE(backend::sdl::openUrl("https://example.org/", &reason, [&heard](const std::string&) { ++heard; }))
        << reason;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (browsers.size() < 34 && std::chrono::steady_clock::now() < end) {
    browsers.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() != ".part" && entry.path().filename().string().rfind("browser.", 0) == 0)
        browsers.push_back(std::stoi(waitForFile(entry.path().filename().string())));
  }
  ASSERT_EQ(browsers.size(), 34U);
  EXPECT_EQ(backend::sdl::reapOpeners(), 34U);
  EXPECT_EQ(threads(), threadsBefore);
  backend::sdl::endOpeners();
  EXPECT_EQ(reapAll(), 0U);
  EXPECT_EQ(heard, 0U);
  for (const pid_t browser : browsers) {
    EXPECT_EQ(::kill(browser, 0), 0) << "the browser an opener started was ended with it";
    ::kill(browser, SIGTERM);
  }
}

// The error box needs a desktop; without one the text still reaches standard
// error and the process ends with -1 instead of hanging or crashing.
TEST(FatalReporter, WithoutADisplayTheErrorGoesToStandardErrorAndExitsWithMinusOne) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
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
