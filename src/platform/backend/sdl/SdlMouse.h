#pragma once
// The system cursor, mouse capture and the pointer position.
#include <cstdint>

namespace backend::sdl {

// Shows or hides the system cursor; asked before the video starts, it applies once it does.
void showCursor(bool shown);
void applyCursor();  // the last wish of showCursor, after the video starts
// While captured, button releases and motion outside the window still arrive.
void captureMouse(bool captured);
// The pointer in window pixels; false when it is not over that window.
bool mousePosition(uint32_t windowId, double& x, double& y);

} // namespace backend::sdl
