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
// Drops every event queued for pollEvent.
void dropQueuedEvents();
// Waits without a timeout (no CPU spent) until an event is queued for pollEvent or the window
// system sends something, which it reads into the queue; false when waiting fails. With `window`
// (NativeWindow::handle()) on X11 the wait is on the window's own connection: SDL wakes its wait
// by a message to the window sent on a second connection of its own, which fails when the window
// goes as the event it woke for answers it (a dialog), and Xlib's report of that failure ends the
// process as SDL closes that connection. An event pushed from another thread meanwhile then waits
// for the window system's next.
bool waitForEvents(void* window);
// Asks the program to quit (a Quit event), as SDL does on SIGTERM; from any thread.
void askToQuit();
// Sleeps the time through. Events wait in the window system's queue for the next pump, at the
// frame where they take effect: SDL's own wait pumps twice each time (several calls to the X
// server each), and every millisecond while a joystick is open.
void sleepMs(int32_t ms);

} // namespace backend::sdl
