#pragma once
// The connection to the display SDL's windows are on: which display it is, whether it was lost
// (the compositor or the X server gone, or on X the game's window destroyed by another program),
// and a way to give up on one that does not answer (a stopped server), so that whatever waits on
// it wakes. Nothing here exposes an Xlib or Wayland type.
#include <functional>
#include <string>

struct SDL_Window;

namespace backend::sdl {

// What ends the process where Xlib finds its connection lost, which no Xlib program outlives, or
// the first window's X window destroyed by another program (its DestroyNotify, or an X error
// about it: BadWindow, BadDrawable, GLXBadDrawable, GLXBadWindow); it must not return (if it does,
// or none is set, the process ends with the fatal status and the line of lostDisplayLine()).
// Called once: a second finding waits for the first's end. `abandoned`: abandonDisplay() came first.
// Answers the ending it replaces.
std::function<void(bool abandoned)> setDisplayGoneEnding(std::function<void(bool abandoned)> ending);
// From the start of SDL's video on X: its connection lost ends the process as above, before any
// window is noted. Other X errors go to the handler before.
void watchTheDisplay();
// The display a window was made on, and the window, noted by NativeWindow::create for the first
// one; forgetDisplay() once SDL's video has ended, which gives the handlers before back.
void noteDisplayOf(SDL_Window* window);
void forgetDisplay();
// Before SDL destroys a window: its end is then its own, whatever Xlib reads of it meanwhile.
void windowGoes(SDL_Window* window);

// While SDL makes a window, before its X window is known: an error about a window or drawable of
// the connection's own making is taken as about the game's window.
class MakingAWindow {
public:
  MakingAWindow();
  ~MakingAWindow();
  MakingAWindow(const MakingAWindow&) = delete;
  MakingAWindow& operator=(const MakingAWindow&) = delete;
};

// Whether the noted connection was found lost and not given up on: SDL's Wayland driver then only
// asks the program to quit, as a player would.
bool displayLost();
// From any thread: every wait on the connection ends with an error from now on.
void abandonDisplay();
// How the display is named in a line: `x11 ":1"`, `wayland "wayland-0"`; "" before a window.
std::string displayName();
// "Lost the connection to the display (…)", naming it; once another program destroyed the
// window, "Lost the game's window (…: destroyed by another program)".
std::string lostDisplayLine();

// A Wayland display's name from the path of the socket it listens on: within the runtime folder
// (XDG_RUNTIME_DIR, null when unset) only the socket's own name, as WAYLAND_DISPLAY gives it; a
// socket with no path was handed over (WAYLAND_SOCKET, which libwayland unsets once it connects).
std::string waylandDisplayName(const std::string& socketPath, const char* runtimeFolder);

} // namespace backend::sdl
