#pragma once
// SDL names its video drivers in lower case but takes them in any case (SDL_VIDEODRIVER=X11
// works): every test of a driver's name goes through here.
#include <initializer_list>
#include <string_view>

namespace backend::sdl {

// Whether the driver is one of the names, case aside; false for no driver.
bool isDriverAmong(std::string_view driver, std::initializer_list<std::string_view> names);

} // namespace backend::sdl
