/*
 * Drives the application from raw SDL events to the stage's listeners. The fixture opens a hidden
 * window; a case registers listeners, puts events in SDL's queue with the push helpers, and calls
 * tick, which delivers them. Nothing arrives before tick, so a whole series of pushes is handled
 * in one go, and the listeners fill seen in arrival order for comparison afterwards. Frames depend
 * on a manual clock, which lets a case separate input from frame events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiln/Clock.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/MouseEvent.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace {

using lumo::Lib;
using lumo::events::Event;
using lumo::events::KeyboardEvent;
using lumo::events::MouseEvent;

class StageInput : public testing::Test {
protected:
  void SetUp() override {
    runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
    attributes.setField("hidden", true);
    app = runtime::make<lumo::display::Application>();
    app->createWindow(attributes);
    stage = app->stage();
    ASSERT_TRUE(stage);
    app->tick();  // the first frame, and the window system's own start-up events
    // Start-up events still in the queue would otherwise mix with the ones a test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    windowId = app->window->id();
  }
  void TearDown() override {
    if (app->window) app->window->close();
    // Lib::current is global and would otherwise carry this test's root over into the next one.
    Lib::current = nullptr;
  }

  // Records "type" plus what the event carries, in arrival order.
  void listen(std::initializer_list<const char*> types) {
    for (const char* type : types)
      stage->addEventListener(type, [this](Event& event) {
        std::string line = event.get_type();
        if (auto* mouse = dynamic_cast<MouseEvent*>(&event)) {
          line += " " + std::to_string(runtime::toInt(mouse->get_stageX())) + "," +
                  std::to_string(runtime::toInt(mouse->get_stageY()));
          // The stage itself is the target in these tests, so local and stage coordinates must
          // agree.
          EXPECT_EQ(mouse->get_localX(), mouse->get_stageX());
          EXPECT_EQ(mouse->get_localY(), mouse->get_stageY());
          if (event.get_type() == MouseEvent::MOUSE_WHEEL) line += " delta " + std::to_string(mouse->get_delta());
          // Capture is read while the event is being delivered: a press already shows "held", and
          // the release of the last button no longer does.
          line += app->window->isMouseCaptured() ? " held" : "";
        }
        if (auto* key = dynamic_cast<KeyboardEvent*>(&event)) {
          line += " " + std::to_string(key->get_keyCode()) + "/" + std::to_string(key->get_charCode());
          if (key->get_shiftKey()) line += " shift";
        }
        EXPECT_EQ(event.get_target().get(), stage.get());
        seen.push_back(line);
      });
  }

  // A window of 0 stands for the fixture's own; any other value is used as the id as it is.
  void pushButton(Uint32 type, Uint8 button, Sint32 x, Sint32 y, uint32_t window = 0) {
    SDL_Event raw{};
    raw.type = type;
    raw.button.windowID = window ? window : windowId;
    raw.button.button = button;
    raw.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    raw.button.x = x;
    raw.button.y = y;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. The assert leaves only this helper, not the calling test.
    ASSERT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
  }
  void pushMotion(Sint32 x, Sint32 y) {
    SDL_Event raw{};
    raw.type = SDL_MOUSEMOTION;
    raw.motion.windowID = windowId;
    raw.motion.x = x;
    raw.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
  }
  void pushWheel(Sint32 y, uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event raw{};
    raw.type = SDL_MOUSEWHEEL;
    raw.wheel.windowID = windowId;
    raw.wheel.y = y;
    raw.wheel.direction = direction;
    ASSERT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
  }
  // Sets the scancode but not the key symbol, which stays 0, so the codes a test expects have to
  // come from the scancode and the modifiers.
  void pushKey(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0, uint32_t window = 0) {
    SDL_Event raw{};
    raw.type = type;
    raw.key.windowID = window ? window : windowId;
    raw.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    raw.key.repeat = repeat;
    raw.key.keysym.scancode = scancode;
    raw.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
  }
  void pushWindow(Uint8 kind) {
    SDL_Event raw{};
    raw.type = SDL_WINDOWEVENT;
    raw.window.windowID = windowId;
    raw.window.event = kind;
    ASSERT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
  }

  // Declared before app, so it exists when SetUp creates the application and is destroyed after
  // the app member.
  kiln::ManualClock clock;  // frames come only when a test moves it
  std::shared_ptr<lumo::display::Application> app;
  std::shared_ptr<lumo::display::Stage> stage;
  uint32_t windowId = 0;
  std::vector<std::string> seen;
};

TEST_F(StageInput, ALeftDragReachesTheStageAndIsCapturedWhileHeld) {
  listen({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP});
  pushMotion(5, 6);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  pushMotion(300, 400);
  // Moves that follow each other in one tick are reported one by one, not merged into the latest,
  // and positions outside the window are not clamped.
  pushMotion(-15, 700);  // dragged out of the 960 × 540 window
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, -15, 700);
  pushMotion(30, 40);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseMove 5,6", "mouseDown 10,20 held", "mouseMove 300,400 held",
                                            "mouseMove -15,700 held", "mouseUp -15,700", "mouseMove 30,40"}));
  EXPECT_FALSE(app->window->isMouseCaptured());
  EXPECT_EQ(Lib::current->get_mouseX(), 30);  // display objects see the same pointer
  EXPECT_EQ(Lib::current->get_mouseY(), 40);
}

TEST_F(StageInput, EachButtonHasItsOwnEventsAndCaptureLastsUntilTheLastIsReleased) {
  listen({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MIDDLE_MOUSE_DOWN, MouseEvent::MIDDLE_MOUSE_UP,
          MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, Event::MOUSE_LEAVE});
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 4);  // ignored
  // Middle is still down, so releasing right keeps the capture: 5,6 is marked held and 7,8 is not.
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 7, 8);
  pushWindow(SDL_WINDOWEVENT_LEAVE);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"rightMouseDown 1,2 held", "middleMouseDown 3,4 held",
                                            "rightMouseUp 5,6 held", "middleMouseUp 7,8", "mouseLeave"}));
  // X1 was pressed and not released, yet the capture ended with the middle button, so X1 doesn't
  // count towards it.
  EXPECT_FALSE(app->window->isMouseCaptured());
}

TEST_F(StageInput, TheWheelReportsItsStepsAtThePointer) {
  listen({MouseEvent::MOUSE_WHEEL});
  // The wheel events pushed below set no position; the 70,80 they report comes from this motion.
  pushMotion(70, 80);
  pushWheel(2);
  pushWheel(-1);
  // Flipped means SDL reports the direction reversed, so the sign is turned round and 1 arrives as
  // -1.
  pushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"mouseWheel 70,80 delta 2", "mouseWheel 70,80 delta -1",
                                            "mouseWheel 70,80 delta -1"}));
}

TEST_F(StageInput, KeysReachTheStageWithTheirCodesAndRepeatAsKeyDowns) {
  listen({KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP});
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT, 1);
  // Shift goes up first, so A is released unshifted: its key code stays 65 while the character
  // code changes from 65 (A) to 97 (a).
  pushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT);
  pushKey(SDL_KEYUP, SDL_SCANCODE_A);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_MUTE);               // not delivered
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_B, 0, 0, windowId + 77);  // another, closed window
  // A press belonging to another window must not start a capture either, which the last check
  // covers.
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, windowId + 77);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_DIVIDE);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"keyDown 16/0 shift", "keyDown 65/65 shift", "keyDown 65/65 shift",
                                            "keyUp 16/0", "keyUp 65/97", "keyDown 111/47"}));
  EXPECT_FALSE(app->window->isMouseCaptured());
}

TEST_F(StageInput, StopImmediatePropagationEndsAKeyDispatch) {
  int later = 0;
  // Priority 1 puts this listener ahead of the one below, which has the default. Stopping
  // immediately also skips the remaining listeners on the same object, which stopPropagation alone
  // would not.
  stage->addEventListener(KeyboardEvent::KEY_DOWN, [](Event& event) { event.stopImmediatePropagation(); }, false, 1);
  stage->addEventListener(KeyboardEvent::KEY_DOWN, [&later](Event&) { ++later; });
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  app->tick();
  EXPECT_EQ(later, 0);
}

TEST_F(StageInput, InputArrivesBetweenFramesInTheOrderPushed) {
  listen({Event::ENTER_FRAME, Event::ACTIVATE, Event::DEACTIVATE, KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP,
          MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP});
  clock.advance(1000);  // the next frame is due
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 4, 4);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushKey(SDL_KEYUP, SDL_SCANCODE_UP);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 4, 4);
  // Queued input is handled before the due frame, so enterFrame comes last although the clock was
  // moved first. Focus changes keep their place among the keys and buttons.
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "keyDown 38/0", "mouseDown 4,4 held", "activate",
                                            "keyUp 38/0", "mouseUp 4,4", "enterFrame"}));
  seen.clear();
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  app->tick();  // no frame due yet: the key arrives on its own
  EXPECT_EQ(seen, (std::vector<std::string>{"keyDown 27/27"}));
}

} // namespace
