#include "backend/sdl/DialogWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/sdl/SdlEvents.h"
#include "platform/support/NativeTestWindow.h"

// Last: Xlib's macros (None, DestroyNotify) would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using Kind = input::Event::Kind;

// What the X server and SDL queue for a dialog's window: the keyboard's state as it comes to the
// window (KeymapNotify), a key let go (KeyRelease), and SDL's own key events.
struct Step {
  enum class What { KeysDown, Release, Press, Repeat, Up } what;
  std::vector<SDL_Scancode> keys;
};

KeySym keySymOf(SDL_Scancode key) {
  switch (key) {
  case SDL_SCANCODE_RETURN: return XK_Return;
  case SDL_SCANCODE_KP_ENTER: return XK_KP_Enter;
  case SDL_SCANCODE_SPACE: return XK_space;
  case SDL_SCANCODE_ESCAPE: return XK_Escape;
  default: return XK_a;
  }
}

void pushWindowSystemEvent(const XEvent& raw) {
  SDL_SysWMmsg message;
  SDL_VERSION(&message.version);
  message.subsystem = SDL_SYSWM_X11;
  message.msg.x11.event = raw;
  SDL_Event event{};
  event.type = SDL_SYSWMEVENT;
  event.syswm.msg = &message;
  SDL_PushEvent(&event);
}

void push(Display* display, const Step& step) {
  XEvent raw{};
  switch (step.what) {
  case Step::What::KeysDown:
    raw.xkeymap.type = KeymapNotify;
    raw.xkeymap.display = display;
    for (const SDL_Scancode key : step.keys) {
      const unsigned code = XKeysymToKeycode(display, keySymOf(key));
      raw.xkeymap.key_vector[code / 8] = char(raw.xkeymap.key_vector[code / 8] | (1 << (code % 8)));
    }
    return pushWindowSystemEvent(raw);
  case Step::What::Release:
    raw.xkey.type = KeyRelease;
    raw.xkey.display = display;
    raw.xkey.keycode = XKeysymToKeycode(display, keySymOf(step.keys.front()));
    return pushWindowSystemEvent(raw);
  default: {
    SDL_Event key{};
    key.type = step.what == Step::What::Up ? SDL_KEYUP : SDL_KEYDOWN;
    key.key.windowID = 1;
    key.key.keysym.scancode = step.keys.front();
    key.key.repeat = step.what == Step::What::Repeat;
    SDL_PushEvent(&key);
  }
  }
}

struct InputCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<int32_t> pressesRead;  // key codes of the KeyDowns pollEvent gives, in order
};

// A press of an answer key held down as the keyboard came to the window never comes, its repeats
// neither, until the server says it was let go; a press after the keyboard's report comes, and so
// does any other key.
TEST(DialogInput, KeysHeldAsTheKeyboardCameAreKeptOutUntilLetGo) {
  using W = Step::What;
  constexpr int32_t enter = 13, space = 32, escape = 27, a = 65;
  const InputCase cases[] = {
      {"held as the keyboard came", {{W::KeysDown, {SDL_SCANCODE_RETURN}}, {W::Press, {SDL_SCANCODE_RETURN}}}, {}},
      {"its repeats",
       {{W::KeysDown, {SDL_SCANCODE_SPACE}}, {W::Press, {SDL_SCANCODE_SPACE}}, {W::Repeat, {SDL_SCANCODE_SPACE}}},
       {}},
      {"let go, then pressed again",
       {{W::KeysDown, {SDL_SCANCODE_ESCAPE}},
        {W::Press, {SDL_SCANCODE_ESCAPE}},
        {W::Release, {SDL_SCANCODE_ESCAPE}},
        {W::Up, {SDL_SCANCODE_ESCAPE}},
        {W::Press, {SDL_SCANCODE_ESCAPE}}},
       {escape}},
      {"let go before its first repeat came (SDL sends no key-up for a key it saw no press of)",
       {{W::KeysDown, {SDL_SCANCODE_RETURN}}, {W::Release, {SDL_SCANCODE_RETURN}}, {W::Press, {SDL_SCANCODE_RETURN}}},
       {enter}},
      {"pressed after the keyboard's report (as the box maps)",
       {{W::KeysDown, {}}, {W::Press, {SDL_SCANCODE_RETURN}}},
       {enter}},
      {"pressed before any report", {{W::Press, {SDL_SCANCODE_SPACE}}}, {space}},
      {"another key held beside it",
       {{W::KeysDown, {SDL_SCANCODE_RETURN, SDL_SCANCODE_A}}, {W::Press, {SDL_SCANCODE_A}},
        {W::Press, {SDL_SCANCODE_SPACE}}},
       {a, space}},
      {"the keypad's Enter held, the main one pressed",
       {{W::KeysDown, {SDL_SCANCODE_KP_ENTER}}, {W::Press, {SDL_SCANCODE_RETURN}}, {W::Press, {SDL_SCANCODE_KP_ENTER}}},
       {enter}},
      {"let go while the window lacked the keyboard, pressed once it came back",
       {{W::KeysDown, {SDL_SCANCODE_SPACE, SDL_SCANCODE_ESCAPE}},
        {W::Up, {SDL_SCANCODE_SPACE}},  // SDL lets go of every key as the focus goes
        {W::KeysDown, {SDL_SCANCODE_ESCAPE}},
        {W::Press, {SDL_SCANCODE_SPACE}},
        {W::Press, {SDL_SCANCODE_ESCAPE}}},
       {space}},
      {"held again as the keyboard came back",
       {{W::KeysDown, {}}, {W::KeysDown, {SDL_SCANCODE_RETURN}}, {W::Press, {SDL_SCANCODE_RETURN}}},
       {}},
  };
  backend::sdl::WindowRequest request;
  request.hidden = true;
  request.opengl = false;
  const auto opened = support::NativeTestWindow::open(request);
  ASSERT_TRUE(opened);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(opened->window().handle()), &info));
  if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "the test display is not an X one";
  Display* display = info.info.x11.display;
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    const backend::sdl::DialogInput input;
    for (const Step& step : c.steps) push(display, step);
    std::vector<int32_t> read;
    input::Event event;
    while (backend::sdl::pollEvent(event)) {
      EXPECT_TRUE(event.kind == Kind::KeyDown || event.kind == Kind::KeyUp) << "the window system's own events come too";
      if (event.kind == Kind::KeyDown) read.push_back(event.keyCode);
    }
    EXPECT_EQ(read, c.pressesRead);
  }
}

// What was queued before is for windows that went: after the video's restart a dialog's window
// has the SDL id of the game's window before it, whose key-up SDL queued as it went.
TEST(DialogInput, TheQueueStartsEmpty) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event released{};
  released.type = SDL_KEYUP;
  released.key.windowID = 1;
  released.key.keysym.scancode = SDL_SCANCODE_RETURN;
  SDL_Event closed{};
  closed.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&released), 1);
  ASSERT_EQ(SDL_PushEvent(&closed), 1);
  {
    const backend::sdl::DialogInput input;
    input::Event event;
    EXPECT_FALSE(backend::sdl::pollEvent(event));
    ASSERT_EQ(SDL_PushEvent(&released), 1);  // once it lives, events come as before
    ASSERT_TRUE(backend::sdl::pollEvent(event));
    EXPECT_EQ(event.kind, Kind::KeyUp);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
