#pragma once
// Key codes and character codes by physical key (SDL scancode, US positions), so that
// the layout, NumLock and Ctrl or AltGr never change what a key reports.
#include <cstdint>

namespace backend::sdl {

// False for keys the platform does not deliver. Letters give lower case unless exactly
// one of Shift and CapsLock is on; every other code is fixed.
bool keyCodesOf(int32_t scancode, bool shift, bool capsLock, int32_t& keyCode, int32_t& charCode);

} // namespace backend::sdl
