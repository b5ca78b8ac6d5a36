/*
 * Matches a driver's name against a list letter by letter, so X11 equals x11 but not x1.
 */
#include "backend/sdl/DriverNames.h"

#include <algorithm>
#include <cctype>

namespace backend::sdl {

bool isDriverAmong(std::string_view driver, std::initializer_list<std::string_view> names) {
  const auto sameLetters = [](char a, char b) {
    // A plain char may be negative, which tolower does not take.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
    return !driver.empty() && std::equal(driver.begin(), driver.end(), name.begin(), name.end(), sameLetters);
  });
}

} // namespace backend::sdl
