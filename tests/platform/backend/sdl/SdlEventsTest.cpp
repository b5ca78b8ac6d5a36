#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/SdlEvents.h"
#include "platform/support/NativeTestWindow.h"

// Last: Xlib's macros (None, DestroyNotify) would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using input::Event;
using backend::sdl::translate;
using Kind = Event::Kind;

SDL_Event key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event raw{};
  raw.type = type;
  raw.key.windowID = 7;
  raw.key.keysym.scancode = scancode;
  raw.key.keysym.mod = mod;
  raw.key.repeat = repeat;
  return raw;
}

struct KeyCase {
  SDL_Scancode scancode;
  Uint16 mod;
  int32_t keyCode;
  int32_t charCode;
};

TEST(SdlKeyTranslation, KeyAndCharacterCodesComeFromThePhysicalKey) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_A, KMOD_NONE, 65, 97},
      {SDL_SCANCODE_A, KMOD_LSHIFT, 65, 65},
      {SDL_SCANCODE_Z, KMOD_RSHIFT, 90, 90},
      {SDL_SCANCODE_Q, KMOD_CAPS, 81, 81},
      {SDL_SCANCODE_Q, KMOD_CAPS | KMOD_LSHIFT, 81, 113},  // Shift xor CapsLock
      {SDL_SCANCODE_C, KMOD_LCTRL, 67, 99},                // never charCode 0 for a letter
      {SDL_SCANCODE_E, KMOD_RALT, 69, 101},                // AltGr neither
      {SDL_SCANCODE_1, KMOD_NONE, 49, 49},
      {SDL_SCANCODE_1, KMOD_LSHIFT, 49, 49},               // no shifted symbols
      {SDL_SCANCODE_0, KMOD_NONE, 48, 48},
      {SDL_SCANCODE_F1, KMOD_NONE, 112, 0},
      {SDL_SCANCODE_F12, KMOD_NONE, 123, 0},
      {SDL_SCANCODE_KP_0, KMOD_NONE, 96, 48},
      {SDL_SCANCODE_KP_0, KMOD_NUM, 96, 48},               // NumLock changes nothing
      {SDL_SCANCODE_KP_9, KMOD_NONE, 105, 57},
      {SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, 106, 42},
      {SDL_SCANCODE_KP_PLUS, KMOD_NONE, 107, 43},
      {SDL_SCANCODE_KP_MINUS, KMOD_NONE, 109, 45},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 110, 46},
      {SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, 111, 47},
      {SDL_SCANCODE_RETURN, KMOD_NONE, 13, 13},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13, 13},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, 8},
      {SDL_SCANCODE_TAB, KMOD_NONE, 9, 9},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 27},
      {SDL_SCANCODE_SPACE, KMOD_NONE, 32, 32},
      {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16, 0},
      {SDL_SCANCODE_RCTRL, KMOD_NONE, 17, 0},
      {SDL_SCANCODE_LALT, KMOD_NONE, 18, 0},
      {SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 20, 0},
      {SDL_SCANCODE_PAGEUP, KMOD_NONE, 33, 0},
      {SDL_SCANCODE_DOWN, KMOD_NONE, 40, 0},
      {SDL_SCANCODE_INSERT, KMOD_NONE, 45, 0},
      {SDL_SCANCODE_DELETE, KMOD_NONE, 46, 127},
      {SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, 59},
      {SDL_SCANCODE_EQUALS, KMOD_LSHIFT, 187, 61},
      {SDL_SCANCODE_MINUS, KMOD_NONE, 189, 45},
      {SDL_SCANCODE_GRAVE, KMOD_NONE, 192, 96},
      {SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, 219, 91},
      {SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 222, 39},
      {SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, 301, 0},
      {SDL_SCANCODE_PAUSE, KMOD_NONE, 19, 0},
      {SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, 144, 0},
      {SDL_SCANCODE_LGUI, KMOD_NONE, 91, 0},
      {SDL_SCANCODE_APPLICATION, KMOD_NONE, 93, 0},
  };
  for (const KeyCase& c : cases) {
    const Event down = translate(key(SDL_KEYDOWN, c.scancode, c.mod));
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    EXPECT_EQ(down.kind, Kind::KeyDown);
    EXPECT_EQ(down.windowId, 7u);
    EXPECT_EQ(down.keyCode, c.keyCode);
    EXPECT_EQ(down.charCode, c.charCode);
    const Event up = translate(key(SDL_KEYUP, c.scancode, c.mod));
    EXPECT_EQ(up.kind, Kind::KeyUp);
    EXPECT_EQ(up.keyCode, c.keyCode);
    EXPECT_EQ(up.charCode, c.charCode);
  }
}

TEST(SdlKeyTranslation, ModifiersAndRepeatsAreReported) {
  const Event held = translate(key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_RCTRL | KMOD_LALT, 1));
  EXPECT_EQ(held.kind, Kind::KeyDown);  // a repeat is a further key-down
  EXPECT_TRUE(held.repeat);
  EXPECT_TRUE(held.shift);
  EXPECT_TRUE(held.ctrl);
  EXPECT_TRUE(held.alt);
  const Event plain = translate(key(SDL_KEYDOWN, SDL_SCANCODE_A));
  EXPECT_FALSE(plain.repeat || plain.shift || plain.ctrl || plain.alt);
}

TEST(SdlKeyTranslation, KeysOutsideTheTableAreNotDelivered) {
  for (SDL_Scancode scancode : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_F13, SDL_SCANCODE_MUTE, SDL_SCANCODE_KP_EQUALS,
                                SDL_SCANCODE_NONUSBACKSLASH, static_cast<SDL_Scancode>(511)})
    EXPECT_EQ(translate(key(SDL_KEYDOWN, scancode)).kind, Kind::Other) << scancode;
}

// The engine rewrites these (charCode_keyCode) pairs into other keys; no key may produce one.
TEST(SdlKeyTranslation, NoKeyProducesAPairTheEngineWouldRewrite) {
  const std::set<std::string> rewritten = {
      "0_64",   "0_65",   "0_67",   "0_69",  "0_73",  "0_266", "123_222", "125_187", "126_233", "0_80",
      "0_81",   "0_82",   "0_83",   "0_84",  "0_85",  "0_86",  "0_87",    "0_88",    "0_89",    "0_90",
      "48_224", "49_38",  "50_233", "51_34", "52_222", "53_40", "54_189", "55_232", "56_95",   "57_231",
      "48_64",  "49_65",  "50_66",  "51_67", "52_68", "53_69", "54_70",   "55_71",   "56_72",   "57_73",
      "42_74",  "43_75",  "45_77",  "46_78", "47_79"};
  ASSERT_EQ(rewritten.size(), 45u);
  const Uint16 mods[] = {KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS, KMOD_LSHIFT | KMOD_CAPS, KMOD_LCTRL, KMOD_RALT,
                         KMOD_LCTRL | KMOD_LALT, KMOD_NUM};
  int delivered = 0;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    for (Uint16 mod : mods) {
      const Event event = translate(key(SDL_KEYDOWN, static_cast<SDL_Scancode>(scancode), mod));
      if (event.kind == Kind::Other) continue;
      ++delivered;
      const std::string pair = std::to_string(event.charCode) + "_" + std::to_string(event.keyCode);
      EXPECT_EQ(rewritten.count(pair), 0u) << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) << " " << pair;
      if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        EXPECT_NE(event.charCode, 0);
      }
    }
  EXPECT_GT(delivered, 0);
}

SDL_Event mouseButton(Uint32 type, Uint8 button, Sint32 x, Sint32 y) {
  SDL_Event raw{};
  raw.type = type;
  raw.button.windowID = 3;
  raw.button.button = button;
  raw.button.x = x;
  raw.button.y = y;
  return raw;
}

TEST(SdlMouseTranslation, ButtonsMotionAndWheel) {
  const Event left = translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, -4));
  EXPECT_EQ(left.kind, Kind::MouseDown);
  EXPECT_EQ(left.button, Event::Button::Left);
  EXPECT_EQ(left.windowId, 3u);
  EXPECT_TRUE(left.hasPosition);
  EXPECT_EQ(left.x, 12);
  EXPECT_EQ(left.y, -4);  // a captured pointer may lie outside the window
  EXPECT_EQ(translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 0, 0)).button, Event::Button::Middle);
  EXPECT_EQ(translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0)).kind, Kind::MouseUp);
  EXPECT_EQ(translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0)).kind, Kind::Other);
  EXPECT_EQ(translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 0, 0)).kind, Kind::Other);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = 3;
  motion.motion.x = 100;
  motion.motion.y = 50;
  const Event moved = translate(motion);
  EXPECT_EQ(moved.kind, Kind::MouseMove);
  EXPECT_EQ(moved.x, 100);
  EXPECT_EQ(moved.y, 50);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = 3;
  wheel.wheel.y = -2;
  EXPECT_EQ(translate(wheel).kind, Kind::MouseWheel);
  EXPECT_EQ(translate(wheel).delta, -2);
  EXPECT_FALSE(translate(wheel).hasPosition);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(translate(wheel).delta, 2);
  wheel.wheel.y = 0;
  wheel.wheel.x = 3;  // sideways only
  EXPECT_EQ(translate(wheel).kind, Kind::Other);
}

TEST(SdlControllerTranslation, AxesAndButtonsBecomeTheTwentyOneControls) {
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 5;
  struct AxisCase {
    Uint8 axis;
    Sint16 raw;
    double value;
  } axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1},       {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1},
      {SDL_CONTROLLER_AXIS_LEFTY, 16384, 16384.0 / 32767}, {SDL_CONTROLLER_AXIS_RIGHTY, 0, 0},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, 0},     {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 1},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, 0},  // a trigger never reads below rest
  };
  for (const AxisCase& c : axes) {
    axis.caxis.axis = c.axis;
    axis.caxis.value = c.raw;
    const Event event = translate(axis);
    EXPECT_EQ(event.kind, Kind::ControllerControl);
    EXPECT_EQ(event.controller, 5);
    EXPECT_EQ(event.control, c.axis);
    EXPECT_DOUBLE_EQ(event.value, c.value) << int(c.axis) << " " << c.raw;
  }

  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.which = 5;
  button.cbutton.state = SDL_PRESSED;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  EXPECT_EQ(translate(button).control, 6);
  EXPECT_EQ(translate(button).value, 1);
  button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  EXPECT_EQ(translate(button).control, 20);
  button.type = SDL_CONTROLLERBUTTONUP;
  button.cbutton.state = SDL_RELEASED;
  EXPECT_EQ(translate(button).value, 0);
  button.cbutton.button = SDL_CONTROLLER_BUTTON_MISC1;  // beyond the 21 controls
  EXPECT_EQ(translate(button).kind, Kind::Other);

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 9;
  EXPECT_EQ(translate(removed).kind, Kind::ControllerRemoved);
  EXPECT_EQ(translate(removed).controller, 9);
}

} // namespace

// The box sleeps in waitForEvents and then empties the queue with pollEvent, in its order. With no
// window to wait on, the wait is SDL's, which an event pushed from another thread wakes.
TEST(SdlEventQueue, WaitForEventsLeavesTheQueueInItsOrderAndWakesForAnEventFromAnotherThread) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event left{};
  left.type = SDL_WINDOWEVENT;
  left.window.windowID = 7;
  left.window.event = SDL_WINDOWEVENT_LEAVE;
  SDL_Event pressed = key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), released = key(SDL_KEYUP, SDL_SCANCODE_RETURN);
  for (SDL_Event* raw : {&left, &pressed, &released}) ASSERT_EQ(SDL_PushEvent(raw), 1);
  ASSERT_TRUE(backend::sdl::waitForEvents(nullptr));
  Event event;
  for (const Kind next : {Kind::Leave, Kind::KeyDown, Kind::KeyUp}) {
    ASSERT_TRUE(backend::sdl::pollEvent(event));
    EXPECT_EQ(event.kind, next);
    EXPECT_EQ(event.windowId, 7u);
  }
  EXPECT_FALSE(backend::sdl::pollEvent(event));

  std::thread pusher([&pressed] { SDL_PushEvent(&pressed); });
  ASSERT_TRUE(backend::sdl::waitForEvents(nullptr));
  pusher.join();
  ASSERT_TRUE(backend::sdl::pollEvent(event));
  EXPECT_EQ(event.kind, Kind::KeyDown);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

namespace {

// A hidden window of SDL's on X, its events so far read; none where the test display is no X one.
std::unique_ptr<support::NativeTestWindow> hiddenXWindow(Window& xWindow, Display*& display) {
  backend::sdl::WindowRequest request;
  request.hidden = true;
  request.opengl = false;
  auto opened = support::NativeTestWindow::open(request);
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!opened || !driver || std::string(driver) != "x11") return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(opened->window().handle()), &info)) {
    ADD_FAILURE() << SDL_GetError();
    return nullptr;
  }
  xWindow = info.info.x11.window;
  display = info.info.x11.display;
  backend::sdl::pumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return opened;
}

// Asks the window to close from a connection of another program's, as a window manager asks it.
void askToClose(Window xWindow) {
  Display* other = XOpenDisplay(nullptr);
  if (!other) return;
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = xWindow;
  close.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(other, "WM_DELETE_WINDOW", False));
  XSendEvent(other, xWindow, False, NoEventMask, &close);
  XCloseDisplay(other);
}

} // namespace

// On X11 the wait is on the window's own connection: what the server sends it (here a close asked
// by another program, as a window manager asks it) wakes the wait, and its event is queued.
TEST(SdlEventQueue, WaitForEventsOnAnXWindowWakesForWhatTheServerSendsIt) {
  Window xWindow = 0;
  Display* display = nullptr;
  const auto opened = hiddenXWindow(xWindow, display);
  if (!opened) GTEST_SKIP() << "the test display is not an X one";
  void* window = opened->window().handle();
  Event event;
  std::thread closer([xWindow] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the wait under way
    askToClose(xWindow);
  });
  bool closed = false;
  while (!closed && backend::sdl::waitForEvents(window))
    while (backend::sdl::pollEvent(event)) closed = closed || event.kind == Kind::Close;
  closer.join();
  EXPECT_TRUE(closed);
}

// SDL's own wait on a window wakes by a message it sends the window from a second connection
// whenever an event is queued meanwhile, from another thread or as it reads what woke it; once
// an answer destroyed the window, the server refuses that message and Xlib ends the process as
// SDL closes the connection. The wait on the window's own connection sends the window nothing:
// an event pushed meanwhile waits for what the server sends next (a close, here).
TEST(SdlEventQueue, WaitForEventsOnAnXWindowSendsTheWindowNothingOfItsOwn) {
  Window xWindow = 0;
  Display* display = nullptr;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // every X event SDL reads comes as one
  const auto opened = hiddenXWindow(xWindow, display);
  if (!opened) GTEST_SKIP() << "the test display is not an X one";
  void* window = opened->window().handle();
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  std::thread pusher([xWindow] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the wait under way
    SDL_Event pushed = key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    SDL_PushEvent(&pushed);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    askToClose(xWindow);
  });
  std::vector<std::string> messages;  // the names of the client messages the window was sent
  bool closed = false;
  while (!closed && backend::sdl::waitForEvents(window)) {
    SDL_Event raw;
    while (SDL_PeepEvents(&raw, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      closed = closed || translate(raw).kind == Kind::Close;
      if (raw.type != SDL_SYSWMEVENT || raw.syswm.msg->msg.x11.event.type != ClientMessage) continue;
      const Atom type = raw.syswm.msg->msg.x11.event.xclient.message_type;
      char* name = type == protocols ? nullptr : XGetAtomName(display, type);
      messages.push_back(name ? name : "WM_PROTOCOLS");
      if (name) XFree(name);
    }
  }
  pusher.join();
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  EXPECT_TRUE(closed);
  EXPECT_EQ(messages, std::vector<std::string>{"WM_PROTOCOLS"});
}
