#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "backend/sdl/SdlSystem.h"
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
// xdg-open only writes down what it was given.
class LibOpener : public testing::Test {
protected:
  LibOpener() {
    folder_ = std::filesystem::temp_directory_path() / ("ozmira-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    if (const char* path = std::getenv("PATH")) path_ = path;
    ::setenv("PATH", folder_.c_str(), 1);
  }
  ~LibOpener() override {
    if (path_) ::setenv("PATH", path_->c_str(), 1);
    else ::unsetenv("PATH");
    std::filesystem::remove_all(folder_);
  }
  // A stand-in xdg-open that runs these shell lines.
  void opener(const std::string& script) const {
    const auto file = folder_ / "xdg-open";
    std::ofstream(file) << "#!/bin/sh\n" << script << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  std::filesystem::path folder_;
  std::optional<std::string> path_;
};

TEST_F(LibOpener, AnAddressThatNoOpenerTakesIsOneWarningNamingIt) {
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
  EXPECT_EQ(warnings.text(),
            "lumo: cannot open \"https://github.com/rbanffy/3270font\": no xdg-open on the PATH to hand it to a "
            "browser\n");
}

TEST_F(LibOpener, AnOpenerOnThePathGetsTheAddress) {
  const auto opened = folder_ / "opened";
  const auto opener = folder_ / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > " << opened.string() << ".part && /bin/mv "
                        << opened.string() << ".part " << opened.string() << "\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  testsupport::WarningRecorder warnings;
  Lib::getURL(runtime::make<lumo::net::URLRequest>("http://www.aiei.ch/atari/"), "_blank");
  EXPECT_EQ(warnings.text(), "");
  // The opener runs in a process of its own: wait for what it wrote.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(opened) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(opened);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "http://www.aiei.ch/atari/");
}

// SDL would answer success whatever the opener does: the game waits for it itself, off the frame
// loop, and hears how it ended.
TEST_F(LibOpener, TheOpenersEndIsHeardFromItsOwnThread) {
  struct Case {
    const char* script;
    std::string failure;  // "" for an opener that took the address
  };
  const Case cases[] = {
      {"exit 0", ""},
      {"exit 3", "xdg-open exited with status 3"},
      {"kill -TERM $$", "xdg-open was ended by signal 15"},
  };
  for (const Case& test : cases) {
    opener(test.script);
    auto ended = std::make_shared<std::promise<std::string>>();
    std::string reason;
    ASSERT_TRUE(backend::sdl::openUrl("https://example.org/credits", &reason,
                                      [ended](const std::string& failure) { ended->set_value(failure); }))
        << reason;
    auto heard = ended->get_future();
    ASSERT_EQ(heard.wait_for(std::chrono::seconds(20)), std::future_status::ready) << test.script;
    EXPECT_EQ(heard.get(), test.failure) << test.script;
  }
}

TEST_F(LibOpener, AnOpenerThatFailsIsOneWarningWithTheAddressAndItsStatus) {
  opener("exit 3");
  auto said = std::make_shared<std::promise<std::string>>();
  auto first = std::make_shared<std::once_flag>();  // the promise is kept once, whatever else is said
  const runtime::WarningSink previous = runtime::setWarningSink([said, first](std::string_view area, std::string_view text) {
    std::call_once(*first, [&] { said->set_value(std::string(area) + ": " + std::string(text)); });
  });
  Lib::getURL(runtime::make<lumo::net::URLRequest>("https://github.com/rbanffy/3270font"), "_blank");
  auto line = said->get_future();
  const bool heard = line.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  runtime::setWarningSink(previous);
  ASSERT_TRUE(heard);
  EXPECT_EQ(line.get(), "lumo: cannot open \"https://github.com/rbanffy/3270font\": xdg-open exited with status 3");
}

// The error box needs a desktop; without one the text still reaches standard
// error and the process ends with -1 instead of hanging or crashing.
TEST(FatalReporter, WithoutADisplayTheErrorGoesToStandardErrorAndExitsWithMinusOne) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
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
