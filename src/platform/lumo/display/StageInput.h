#pragma once
// Keys and mouse input from the window, as events on the stage: "keyDown"/"keyUp" with the
// key's codes, and the mouse events at the pointer in stage pixels. The pointer position is
// updated before listeners run.
namespace backend::sdl {
struct Event;
} // namespace backend::sdl

namespace lumo::display {

class Stage;

void dispatchStageInput(Stage& stage, const backend::sdl::Event& event);

} // namespace lumo::display
