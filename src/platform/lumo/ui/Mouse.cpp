/*
 * Both calls set the SDL back end's cursor visibility.
 */
#include "lumo/ui/Mouse.h"

#include "backend/sdl/SdlMouse.h"

namespace lumo::ui {

void Mouse::hide() { backend::sdl::showCursor(false); }
void Mouse::show() { backend::sdl::showCursor(true); }

} // namespace lumo::ui
