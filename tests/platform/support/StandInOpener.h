#pragma once
// The opener is whatever xdg-open the PATH holds: while the fixture runs, the PATH is a folder of
// its own, empty until opener() puts a stand-in xdg-open there that runs a few shell lines
// (commands by their full paths: the PATH holds no more). Every stand-in a test starts ends by
// itself; the fixture hears them all before it removes the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "kiln/system/desktop/DesktopOpener.h"

namespace test_support {

class StandInOpener : public testing::Test {
protected:
  StandInOpener() {
    folder_ = std::filesystem::temp_directory_path() / ("ozmira-opener-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    if (const char* path = std::getenv("PATH")) path_ = path;
    ::setenv("PATH", folder_.c_str(), 1);
  }
  ~StandInOpener() override {
    EXPECT_EQ(reapAll(), 0U) << "a stand-in opener still runs";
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
    size_t running = kiln::system::desktop::reapOpeners();
    while (running > 0 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      running = kiln::system::desktop::reapOpeners();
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

} // namespace test_support
