#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/sdl/VideoStart.h"

namespace {

using backend::sdl::DisplayEnvironment;
using backend::sdl::displayDrivers;

// The drivers of Debian's SDL 2, in its order.
const std::vector<std::string> kCompiled{"x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev"};

TEST(VideoStartDrivers, OnlyDriversThatShowAWindowAndWaylandOnlyWhereItCanBeReached) {
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    std::string drivers;
  };
  const Case cases[] = {
      {"nothing named", {}, "x11,KMSDRM"},
      {"an X display", {":0", std::nullopt, "/run/user/1000"}, "x11,KMSDRM"},
      {"a Wayland display in the runtime folder", {std::nullopt, "wayland-0", "/run/user/1000"}, "x11,wayland,KMSDRM"},
      {"a Wayland display by its path", {std::nullopt, "/run/user/1000/wayland-0", std::nullopt}, "x11,wayland,KMSDRM"},
      {"a relative Wayland display without a runtime folder", {std::nullopt, "wayland-0", std::nullopt}, "x11,KMSDRM"},
      {"a relative Wayland display in a relative runtime folder", {std::nullopt, "wayland-0", "run"}, "x11,KMSDRM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(displayDrivers(kCompiled, c.environment), c.drivers);
  }
}

TEST(VideoStartDrivers, NoneWhereOnlyUnseenDriversAreCompiled) {
  EXPECT_EQ(displayDrivers({"Offscreen", "DUMMY", "evdev"}, {":0", "wayland-0", "/run/user/1000"}), "");
}

} // namespace
