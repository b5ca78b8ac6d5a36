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
// controller is opened here; one that cannot be opened comes out as Other. A key that names no
// window goes to the window that held the keyboard last, after a FocusGained where that window
// had lost the focus (KeyboardHolder).
bool pollEvent(input::Event& event);
// The next event as pollEvent gives it, waiting without a timeout (no CPU spent) until one comes;
// false when SDL fails to wait.
bool waitEvent(input::Event& event);
// Asks the program to quit (a Quit event), as SDL does on SIGTERM; from any thread.
void askToQuit();
// Sleeps the time through. Events wait in the window system's queue for the next pump, at the
// frame where they take effect: SDL's own wait pumps twice each time (several calls to the X
// server each), and every millisecond while a joystick is open.
void sleepMs(int32_t ms);

} // namespace backend::sdl
