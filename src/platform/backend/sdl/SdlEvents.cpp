/*
 * Turns SDL's queue into input events and gives them out one at a time. pumpEvents or
 * waitForEvents fills the queue; pollEvent takes one entry, runs it through translate, opens a
 * controller that was added and lets the keyboard holder see the result. When the holder answers
 * with a focus event, that goes out first and the event itself waits in keyAfterFocus for the next
 * call.
 */
#include "backend/sdl/SdlEvents.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <cerrno>
#include <optional>

#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlKeys.h"
#include "input/KeyboardHolder.h"

namespace backend::sdl {

namespace {

// Window events with no case here keep the kind a fresh Event has, though windowId is already set.
void translateWindow(const SDL_WindowEvent& raw, input::Event& event) {
  event.windowId = raw.windowID;
  switch (raw.event) {
  case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = input::Event::Kind::FocusGained; break;
  case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = input::Event::Kind::FocusLost; break;
  case SDL_WINDOWEVENT_SIZE_CHANGED:
    event.kind = input::Event::Kind::SizeChanged;
    event.width = raw.data1;
    event.height = raw.data2;
    break;
  case SDL_WINDOWEVENT_CLOSE: event.kind = input::Event::Kind::Close; break;
  case SDL_WINDOWEVENT_LEAVE: event.kind = input::Event::Kind::Leave; break;
  default: break;
  }
}

void translateKey(const SDL_KeyboardEvent& raw, input::Event& event) {
  const Uint16 mod = raw.keysym.mod;
  // keyCodesOf writes the codes only when it knows the key, so an unknown key leaves the event as
  // it was made.
  if (!keyCodesOf(raw.keysym.scancode, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CAPS) != 0, event.keyCode,
                  event.charCode))
    return;
  event.kind = raw.type == SDL_KEYDOWN ? input::Event::Kind::KeyDown : input::Event::Kind::KeyUp;
  event.windowId = raw.windowID;
  event.shift = (mod & KMOD_SHIFT) != 0;
  event.ctrl = (mod & KMOD_CTRL) != 0;
  event.alt = (mod & KMOD_ALT) != 0;
  event.repeat = raw.repeat != 0;
}

void translateButton(const SDL_MouseButtonEvent& raw, input::Event& event) {
  switch (raw.button) {
  case SDL_BUTTON_LEFT: event.button = input::Event::Button::Left; break;
  case SDL_BUTTON_MIDDLE: event.button = input::Event::Button::Middle; break;
  case SDL_BUTTON_RIGHT: event.button = input::Event::Button::Right; break;
  default: return;  // X1, X2
  }
  event.kind = raw.type == SDL_MOUSEBUTTONDOWN ? input::Event::Kind::MouseDown : input::Event::Kind::MouseUp;
  event.windowId = raw.windowID;
  event.hasPosition = true;
  event.x = raw.x;
  event.y = raw.y;
}

void translateControllerAxis(const SDL_ControllerAxisEvent& raw, input::Event& event) {
  if (raw.axis >= SDL_CONTROLLER_AXIS_MAX) return;
  event.kind = input::Event::Kind::ControllerControl;
  event.controller = raw.which;
  event.control = raw.axis;
  event.value = controlValue(event.control, raw.value);
}

void translateControllerButton(const SDL_ControllerButtonEvent& raw, input::Event& event) {
  // Buttons follow the six axes, as in openController: SDL's button 0 is control 6, button 14 is
  // control 20.
  const int32_t control = 6 + raw.button;
  if (control >= input::controllerControlCount) return;  // paddles, touchpad and the like
  event.kind = input::Event::Kind::ControllerControl;
  event.controller = raw.which;
  event.control = control;
  event.value = raw.state == SDL_PRESSED ? 1 : 0;
}

} // namespace

input::Event translate(const SDL_Event& raw) {
  input::Event event;
  switch (raw.type) {
  case SDL_QUIT: event.kind = input::Event::Kind::Quit; break;
  case SDL_WINDOWEVENT: translateWindow(raw.window, event); break;
  case SDL_KEYDOWN:
  case SDL_KEYUP: translateKey(raw.key, event); break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: translateButton(raw.button, event); break;
  case SDL_MOUSEMOTION:
    event.kind = input::Event::Kind::MouseMove;
    event.windowId = raw.motion.windowID;
    event.hasPosition = true;
    event.x = raw.motion.x;
    event.y = raw.motion.y;
    break;
  case SDL_MOUSEWHEEL:
    if (raw.wheel.y == 0) break;  // sideways only
    event.kind = input::Event::Kind::MouseWheel;
    event.windowId = raw.wheel.windowID;
    // SDL marks a wheel reversed by natural scrolling as flipped; −1 then becomes 1 again, so the
    // sign follows the wheel and not the setting.
    event.delta = raw.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -raw.wheel.y : raw.wheel.y;
    break;
  case SDL_CONTROLLERDEVICEADDED:
    event.kind = input::Event::Kind::ControllerAdded;
    // Still a device index here; pollEvent has openController replace it with the instance id. A
    // removal already carries the instance id.
    event.controller = raw.cdevice.which;
    break;
  case SDL_CONTROLLERDEVICEREMOVED:
    event.kind = input::Event::Kind::ControllerRemoved;
    event.controller = raw.cdevice.which;
    break;
  case SDL_CONTROLLERAXISMOTION: translateControllerAxis(raw.caxis, event); break;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP: translateControllerButton(raw.cbutton, event); break;
  default: break;
  }
  return event;
}

void pumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PumpEvents();
}

namespace {
input::KeyboardHolder keyboard;
std::optional<input::Event> keyAfterFocus;  // the key that comes after the FocusGained pollEvent gave
} // namespace

bool pollEvent(input::Event& event) {
  // The held event goes out before anything else is taken, or input queued later would overtake
  // it.
  if (keyAfterFocus) {
    event = *keyAfterFocus;
    keyAfterFocus.reset();
    return true;
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event raw;
  // SDL_PollEvent would pump the window system once per event.
  if (SDL_PeepEvents(&raw, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
  event = translate(raw);
  // A blank event replaces the failed one, so no device index goes out as if it were an instance
  // id.
  if (event.kind == input::Event::Kind::ControllerAdded && !openController(event)) event = input::Event();
  if (std::optional<input::Event> focus = keyboard.follow(event)) {
    keyAfterFocus = event;
    event = *focus;
  }
  return true;
}

void dropQueuedEvents() {
  // Without this a key held back behind its focus event would still come out after the flush.
  keyAfterFocus.reset();
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

namespace {
// The descriptor of the X connection the window is on; -1 elsewhere.
int xConnectionOf(void* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the struct the caller was built with, so it has
  // to be set before the call.
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}
} // namespace

bool waitForEvents(void* window) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  const int connection = xConnectionOf(window);
  if (connection < 0) return SDL_WaitEvent(nullptr) == 1;
  for (;;) {
    // SDL's pump sends what was asked of the server and reads all it has sent, Xlib's queue too.
    SDL_PumpEvents();
    // Checked before sleeping: the pump may have emptied the socket already, and poll would then
    // sleep over events that are in the queue.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    pollfd readable{connection, POLLIN, 0};
    // A signal that interrupts poll is no failure: the loop pumps again, so a quit the signal
    // asked for is noticed.
    if (poll(&readable, 1, -1) < 0 && errno != EINTR) return false;
  }
}

void askToQuit() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

void sleepMs(int32_t ms) {
  // A negative count cast to Uint32 would sleep for weeks: −1 becomes 4294967295 ms, about 49.7
  // days.
  if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}

} // namespace backend::sdl
