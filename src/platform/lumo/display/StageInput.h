#pragma once
// Keys and mouse input from the window, as events on the stage: "keyDown"/"keyUp" with the
// key's codes, and the mouse events at the pointer in stage pixels. The pointer position is
// updated before listeners run.
#include "input/InputEvent.h"

namespace lumo::display {

class Stage;

void dispatchStageInput(Stage& stage, const input::Event& event);

} // namespace lumo::display
