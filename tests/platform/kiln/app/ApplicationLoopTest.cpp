#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "backend/sdl/SdlControllers.h"
#include "kiln/Clock.h"
#include "kiln/app/Application.h"
#include "kiln/app/WindowAttributes.h"
#include "kiln/utils/Assets.h"
#include "platform/kiln/utils/AssetFolder.h"
#include "runtime/Make.h"

namespace {

using kiln::app::Application;
using kiln::app::WindowAttributes;
using runtime::Dyn;

// Counts frames at the clock's time and runs at a rate the test sets.
class FrameCounter : public Application {
public:
  double rate = 60;
  std::vector<double> frames;
  kiln::ManualClock* clock = nullptr;
  std::function<void()> atFrame;
  bool submit = false;  // submit each frame instead of swapping it

protected:
  double frameRate() const override { return rate; }
  void onFrame() override {
    frames.push_back(clock->now());
    if (atFrame) atFrame();
    if (!submit) {
      Application::onFrame();
      return;
    }
    window->clear();
    window->submitFrame();
  }
};

Dyn hiddenAttributes(bool hardware = true) {
  Dyn attributes = WindowAttributes::defaults();
  attributes.setField("hidden", true);
  attributes.field("context").setField("hardware", hardware);
  return attributes;
}

void pushWindowEvent(uint32_t windowId, Uint8 kind, int32_t data1 = 0, int32_t data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = kind;
  event.window.data1 = data1;
  event.window.data2 = data2;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class ApplicationLoop : public testing::Test {
protected:
  void SetUp() override {
    app = runtime::make<FrameCounter>();
    app->clock = &clock;
    app->createWindow(hiddenAttributes());
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window system's own start-up events
  }
  void TearDown() override {
    if (app->window) app->window->close();
  }

  // Advances 1 ms at a time, ticking each time.
  void runUntil(double ms) {
    while (clock.now() < ms) {
      clock.advance(1);
      app->tick();
    }
  }

  kiln::ManualClock clock;
  std::shared_ptr<FrameCounter> app;
};

TEST_F(ApplicationLoop, AHiddenWindowOfTheDefaultSizeIsMade) {
  ASSERT_TRUE(app->window);
  EXPECT_EQ(app->window->get_width(), 960);
  EXPECT_EQ(app->window->get_height(), 540);
  EXPECT_EQ(app->window->get_title(), "Ozmira");
  EXPECT_FALSE(app->window->get_fullscreen());
  const std::string type = app->window->context.field("type").asString();
  EXPECT_EQ(type, app->window->isOpenGL() ? "opengl" : "software");
  EXPECT_EQ(type, "opengl") << "Mesa under Xvfb gives OpenGL 2.1";
  EXPECT_EQ(app->window->frameRate, 60);
  EXPECT_TRUE(SDL_GetWindowFlags(SDL_GetWindowFromID(app->window->id())) & SDL_WINDOW_HIDDEN);

  app->createWindow(hiddenAttributes(false));
  EXPECT_EQ(app->window->context.field("type"), Dyn("software"));
  EXPECT_FALSE(app->window->isOpenGL());
  app->tick();  // a software frame presents through the window surface
  EXPECT_EQ(app->frames.size(), 1u);
}

TEST_F(ApplicationLoop, FramesAt60PerSecondFollowTheClockExactly) {
  app->tick();  // the first frame is due at once
  runUntil(1000);
  ASSERT_EQ(app->frames.size(), 61u);
  for (size_t n = 0; n < app->frames.size(); ++n)
    EXPECT_EQ(app->frames[n], std::ceil(static_cast<double>(n) * 1000 / 60)) << "frame " << n;
  EXPECT_DOUBLE_EQ(app->msUntilNextFrame(), 61000.0 / 60 - 1000);
}

// The first frame shows before any asset loads; later frames follow the tick's loading share.
TEST_F(ApplicationLoop, TheFirstFrameComesBeforeTheLoaderLaterOnesAfterIt) {
  testing_assets::AssetFolder folder;
  folder.writePng("assets/a.png", 4, 4);
  folder.write("assets/b.txt", "bytes");
  folder.writeManifest(R"({"assets": [
      {"id": "a", "path": "assets/a.png", "type": "IMAGE", "preload": true},
      {"id": "b", "path": "assets/b.txt", "type": "TEXT", "preload": true}]})");
  kiln::utils::Assets::libraryPaths()["default"] = folder.manifestPath();
  int assets = 0;
  std::vector<int> assetsAtFrames;
  bool shownBeforeLoading = true;  // a submitted frame is swapped in before the loader takes its share
  app->submit = true;
  app->preloader->onProgress.add([&](int32_t, int32_t) {
    ++assets;
    shownBeforeLoading = shownBeforeLoading && !app->window->hasSubmittedFrame();
  });
  app->atFrame = [&] { assetsAtFrames.push_back(assets); };
  app->preloader->addLibraryName("default");
  app->preloader->load();

  app->tick();  // the clock stands still: the frame, then the whole library within the budget
  EXPECT_EQ(assetsAtFrames, (std::vector<int>{0}));
  EXPECT_TRUE(app->preloader->get_complete());
  runUntil(17);
  EXPECT_EQ(assetsAtFrames, (std::vector<int>{0, 2}));
  EXPECT_TRUE(shownBeforeLoading);
  kiln::utils::Assets::registerLibrary("default", nullptr);
  kiln::utils::Assets::libraryPaths().erase("default");
}

// SDL's controller start scans the devices; the first frame is drawn before it.
TEST_F(ApplicationLoop, GameControllersStartOnceTheFirstFrameIsDrawn) {
  backend::sdl::releaseControllers();  // an earlier test's loop may have started them
  app->createWindow(hiddenAttributes());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "opening the window leaves them alone";
  bool startedAtFrame = true;
  app->submit = true;
  app->atFrame = [&] { startedAtFrame = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; };
  app->tick();
  ASSERT_EQ(app->frames.size(), 1u);
  EXPECT_FALSE(startedAtFrame);
  EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
}

TEST_F(ApplicationLoop, ANewFrameRateCountsFromTheLastFrame) {
  app->tick();
  runUntil(50);  // frames at 0, 17, 34, 50
  ASSERT_EQ(app->frames.size(), 4u);
  app->rate = 10;
  runUntil(250);
  EXPECT_EQ(app->frames, (std::vector<double>{0, 17, 34, 50, 150, 250}));
  app->rate = 60;  // back to 60: the next frame is 1000 / 60 after the last
  runUntil(300);
  EXPECT_EQ(app->frames.back(), 300);
  EXPECT_EQ(app->frames[app->frames.size() - 3], 267);
}

TEST_F(ApplicationLoop, FrameRateZeroOrNaNSendsNoFrames) {
  for (double rate : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
    app->rate = rate;
    const size_t before = app->frames.size();
    runUntil(clock.now() + 500);
    EXPECT_EQ(app->frames.size(), before) << rate;
    EXPECT_EQ(app->msUntilNextFrame(), 100);
  }
  app->rate = 60;
  const double back = clock.now();
  app->tick();  // frames resume at once
  ASSERT_FALSE(app->frames.empty());
  EXPECT_EQ(app->frames.back(), back);
}

TEST_F(ApplicationLoop, AFrameMoreThanAPeriodLateRestartsTheSchedule) {
  app->tick();
  clock.set(100);  // frame 1 was due at 16.7: far behind
  app->tick();
  clock.set(110);
  app->tick();
  clock.set(116);
  app->tick();
  clock.set(117);
  app->tick();
  EXPECT_EQ(app->frames, (std::vector<double>{0, 100, 117}));
  EXPECT_DOUBLE_EQ(app->msUntilNextFrame(), 100 + 2000.0 / 60 - 117);
}

TEST_F(ApplicationLoop, FocusChangesAndResizesArriveAsWindowSignals) {
  std::vector<std::string> seen;
  app->window->onActivate.add([&] { seen.push_back("activate"); });
  app->window->onDeactivate.add([&] { seen.push_back("deactivate"); });
  app->window->onResize.add([&](int32_t w, int32_t h) {
    seen.push_back("resize " + std::to_string(w) + "x" + std::to_string(h) + " window " +
                   std::to_string(app->window->get_width()) + "x" + std::to_string(app->window->get_height()));
  });
  const uint32_t id = app->window->id();
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);  // focused already at start: nothing
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(id + 1000, SDL_WINDOWEVENT_FOCUS_GAINED);  // another window
  pushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "resize 800x600 window 800x600", "activate"}));
}

// On Wayland a click or a drag on the title bar hands the keyboard to libdecor's own surface:
// SDL tells the window it lost the focus and names no window for the keys that follow.
TEST_F(ApplicationLoop, KeysNamingNoWindowGoToTheWindowThatHeldTheKeyboardWithTheFocusBack) {
  std::vector<std::string> seen;
  app->window->onActivate.add([&] { seen.push_back("activate"); });
  app->window->onDeactivate.add([&] { seen.push_back("deactivate"); });
  app->window->onInput.add([&](const input::Event& event) {
    seen.push_back((event.kind == input::Event::Kind::KeyDown ? "down " : "up ") + std::to_string(event.keyCode));
  });
  const auto pushKey = [](Uint32 type, SDL_Scancode scancode) {
    SDL_Event raw{};
    raw.type = type;
    raw.key.keysym.scancode = scancode;  // windowID 0: SDL's keyboard focus is on no window of its own
    ASSERT_EQ(SDL_PushEvent(&raw), 1) << SDL_GetError();
  };
  const uint32_t id = app->window->id();
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);  // focused already at start: nothing
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
  pushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);    // another click on it
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);  // and the compositor activates it again
  pushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
  app->tick();
  EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate", "down 32", "up 32", "deactivate", "activate",
                                            "down 65"}));
}

TEST_F(ApplicationLoop, ExecRunsUntilAQuitThenSendsTheExitEvent) {
  int32_t exitCode = -7;
  app->onExit.add([&](int32_t code) { exitCode = code; });
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(app->exec(), 0);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(app->window->id(), 0u);  // the window is closed

  auto second = runtime::make<FrameCounter>();
  second->clock = &clock;
  second->createWindow(hiddenAttributes());
  pushWindowEvent(second->window->id(), SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(second->exec(), 0);
}

TEST_F(ApplicationLoop, AQuitRequestedDuringAFrameEndsExecWithItsCode) {
  struct QuitsAtThird : FrameCounter {
    void onFrame() override {
      FrameCounter::onFrame();
      clock->advance(20);
      if (frames.size() == 3) quit(3);
    }
  };
  auto quitting = runtime::make<QuitsAtThird>();
  quitting->clock = &clock;
  quitting->createWindow(hiddenAttributes());
  EXPECT_EQ(quitting->exec(), 3);
  EXPECT_EQ(quitting->frames.size(), 3u);
}

} // namespace
