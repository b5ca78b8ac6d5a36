#pragma once
// SDL's event queue, translated into the platform's input events.
#include "input/InputEvent.h"

union SDL_Event;

namespace backend::sdl {

// One SDL event as a plain value, without side effects (controllers are not opened).
input::Event translate(const SDL_Event& raw);

// Reads what the window system has sent into the queue.
void pumpEvents();
// The next queued event, without pumping again; false when the queue is empty. An added
// controller is opened here; one that cannot be opened comes out as Other.
bool pollEvent(input::Event& event);
// Sleeps until an event is queued or the time is up; leaves the event queued.
void waitEvent(int32_t timeoutMs);

} // namespace backend::sdl
