/*
 * Runs the application with hidden SDL windows and checks its frames, events, drawing and loading.
 * A test opens a window, moves the manual clock and calls tick(), or lets exec() run the loop;
 * queued SDL events and due frames are handled there. In an OpenGL window a frame is first
 * submitted and swapped in later, and several tests ask hasSubmittedFrame() to see which of the
 * two has happened. The window and Lib::current outlive a single call, so the fixture clears them
 * after each test.
 */
#include <SDL.h>
#include <SDL_opengl.h>
#include <cstring>
#include <gtest/gtest.h>

#include "kiln/Clock.h"
#include "kiln/app/WindowAttributes.h"
#include "kiln/utils/Assets.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/Event.h"
#include "platform/kiln/utils/AssetFolder.h"
#include "runtime/Make.h"

namespace {

using lumo::Lib;
using lumo::display::Application;
using runtime::Dyn;

// Only queues the event; the application sees it at its next tick. SDL_PushEvent returns 1 when
// the event was queued, 0 when a filter dropped it and a negative number on an error.
void pushWindowEvent(uint32_t windowId, Uint8 kind, int32_t data1 = 0, int32_t data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = kind;
  event.window.data1 = data1;
  event.window.data2 = data2;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class DisplayApplication : public testing::Test {
protected:
  // `hardware` chooses between an OpenGL and a software window; the other attributes keep their
  // defaults, 960 by 540 among them.
  void open(bool hardware = true, int32_t background = 0) {
    Dyn attributes = kiln::app::WindowAttributes::defaults();
    attributes.setField("hidden", true);
    attributes.field("context").setField("hardware", hardware);
    attributes.field("context").setField("background", background);
    app = runtime::make<Application>();
    app->createWindow(attributes);
    // Creating a window queues events of its own. They are dropped so that a test sees only those
    // it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    stage = app->stage();
    ASSERT_TRUE(stage);
  }
  void TearDown() override {
    // A test may have failed before it had an application or a window.
    if (app && app->window) app->window->close();
    Lib::current = nullptr;
  }
  // Notes the stage size as it is while the event is being handled, which shows whether the size
  // changed before or after it. The pointer `type` is kept, so it must outlive the listener, as a
  // string literal does.
  void listen(const char* type) {
    stage->addEventListener(type, [this, type](lumo::events::Event&) {
      seen.push_back(std::string(type) + " " + std::to_string(stage->get_stageWidth()) + "x" +
                     std::to_string(stage->get_stageHeight()));
    });
  }
  // Steps one millisecond at a time, so a frame runs at the first whole millisecond at or after it
  // is due. The clock is not reset: a second call goes on from where the first stopped.
  void runUntil(double ms) {
    while (clock.now() < ms) {
      clock.advance(1);
      app->tick();
    }
  }

  // Declared first and therefore destroyed last, after the application and the stage.
  kiln::ManualClock clock;
  std::shared_ptr<Application> app;
  std::shared_ptr<lumo::display::Stage> stage;
  std::vector<std::string> seen;
};

TEST_F(DisplayApplication, CreateWindowMakesTheStageAndLibCurrentAsItsFirstChild) {
  open();
  EXPECT_EQ(stage->get_stageWidth(), 960);
  EXPECT_EQ(stage->get_stageHeight(), 540);
  EXPECT_EQ(stage->get_frameRate(), 60);
  ASSERT_TRUE(Lib::current);
  EXPECT_EQ(stage->getChildAt(0), Lib::current);
  EXPECT_EQ(Lib::current->get_stage(), stage);
  auto window = stage->get_window();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->get_context().field("type"), Dyn("opengl"));
  EXPECT_EQ(window->get_width(), 960);
  EXPECT_EQ(window->get_height(), 540);
  EXPECT_EQ(window->get_title(), "Ozmira");
  EXPECT_FALSE(window->get_fullscreen());
}

TEST_F(DisplayApplication, EnterFrameFollowsTheStageFrameRate) {
  open();
  std::vector<int32_t> timer;
  stage->addEventListener("enterFrame", [&](lumo::events::Event&) { timer.push_back(Lib::getTimer()); });
  app->tick();
  runUntil(100);
  // At 60 frames a second they are due every 16.67 ms: 16.67 is met at 17, 33.33 at 34, and 50
  // exactly. Rounding up does not add up, or the sixth would come later than 100.
  EXPECT_EQ(timer, (std::vector<int32_t>{0, 17, 34, 50, 67, 84, 100}));

  stage->set_frameRate(10);  // as the engine does on "deactivate"
  runUntil(400);
  // The first seven entries belong to the old rate. The new period of 100 ms counts from the last
  // frame, at 100.
  EXPECT_EQ(std::vector<int32_t>(timer.begin() + 7, timer.end()), (std::vector<int32_t>{200, 300, 400}));

  // A rate of 0 stops the frames altogether, although ticks go on for another 600 ms.
  stage->set_frameRate(0);
  const size_t before = timer.size();
  runUntil(1000);
  EXPECT_EQ(timer.size(), before);
}

TEST_F(DisplayApplication, WindowEventsBecomeStageEvents) {
  open();
  for (const char* type : {"activate", "deactivate", "resize"}) listen(type);
  const uint32_t id = app->window->id();
  app->tick();
  EXPECT_TRUE(seen.empty()) << "no focus event at start";
  // This gain gives no "activate", as no loss came before it; the one after the loss does.
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(id, SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 720);
  pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindowEvent(id, SDL_WINDOWEVENT_RESIZED, 1, 1);  // SIZE_CHANGED alone carries the size
  app->tick();
  // The resize listener already sees 1280x720, so the stage takes its new size before it sends the
  // event.
  EXPECT_EQ(seen, (std::vector<std::string>{"deactivate 960x540", "resize 1280x720", "activate 1280x720"}));
}

TEST_F(DisplayApplication, AFrameIsDrawnAndPresentedInTheSameTick) {
  open(false, 0x000080);
  auto box = runtime::make<lumo::display::Sprite>();
  box->get_graphics()->beginFill(0xFF8000);
  box->get_graphics()->drawRect(10, 20, 30, 40);
  box->get_graphics()->endFill();
  Lib::current->addChild(box);
  app->tick();
  SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(app->window->id()));
  ASSERT_TRUE(surface);
  auto pixelAt = [&](int x, int y) {
    Uint32 raw = 0;
    // Rows are `pitch` bytes apart, which can be more than the width needs. A pixel may have fewer
    // than four bytes, so only that many are copied into the zeroed `raw`, and SDL unpacks them by
    // the surface's format.
    std::memcpy(&raw, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
  };
  EXPECT_EQ(pixelAt(10, 20), 0xFF8000u);
  // The box starts at 10, 20 and measures 30 by 40, so its last pixel is 39, 59, and column 40 is
  // background again.
  EXPECT_EQ(pixelAt(39, 59), 0xFF8000u);
  EXPECT_EQ(pixelAt(40, 59), 0x000080u);
  EXPECT_EQ(pixelAt(500, 300), 0x000080u);
}

TEST_F(DisplayApplication, AnOpenGLWindowShowsTheDisplayList) {
  open(true, 0x000080);
  auto box = runtime::make<lumo::display::Sprite>();
  box->get_graphics()->beginFill(0xFF8000);
  box->get_graphics()->drawRect(10, 20, 30, 40);
  box->get_graphics()->endFill();
  Lib::current->addChild(box);
  app->tick();
  // The frame is submitted: the driver draws it while the next frame updates, and the next frame swaps it in.
  EXPECT_TRUE(app->window->hasSubmittedFrame());
  // The GL calls below act on whichever context is current, so it has to be this window's.
  app->window->makeCurrent();
  // Mesa's software rasteriser keeps the back buffer after a swap (a hidden window has no front pixels).
  glReadBuffer(GL_BACK);
  auto pixelAt = [&](int x, int y) {
    uint8_t rgba[4] = {};
    // OpenGL counts rows from the bottom: y 20 in the window is row 540 - 1 - 20 = 519.
    glReadPixels(x, 540 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (uint32_t(rgba[0]) << 16) | (uint32_t(rgba[1]) << 8) | rgba[2];
  };
  // Read before and after the swap, the frame is the finished one.
  for (bool swapped : {false, true}) {
    // The first pass reads the submitted frame, the second the same frame after its swap.
    if (swapped) app->window->presentSubmitted();
    EXPECT_EQ(app->window->hasSubmittedFrame(), !swapped);
    EXPECT_EQ(pixelAt(10, 20), 0xFF8000u) << swapped;
    EXPECT_EQ(pixelAt(39, 59), 0xFF8000u) << swapped;
    EXPECT_EQ(pixelAt(40, 59), 0x000080u) << swapped;
    EXPECT_EQ(pixelAt(9, 20), 0x000080u) << swapped;
    EXPECT_EQ(pixelAt(959, 539), 0x000080u) << swapped;
  }
}

TEST_F(DisplayApplication, AFrameStillWaitingForItsSwapShowsBeforeAResize) {
  open();
  app->tick();
  ASSERT_TRUE(app->window->hasSubmittedFrame());
  // Starts false, so the test also fails if the resize handler is never called.
  bool shownFirst = false;
  app->window->onResize.add([&](int32_t, int32_t) { shownFirst = !app->window->hasSubmittedFrame(); });
  pushWindowEvent(app->window->id(), SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
  // One millisecond is far less than the 16.67 of a frame, so no new frame is due that could have
  // caused the swap.
  clock.advance(1);
  app->tick();
  EXPECT_TRUE(shownFirst);
}

TEST_F(DisplayApplication, ExecSleepsBetweenFramesAndEndsWithTheQuitCode) {
  open();
  kiln::Clock::setSource(nullptr);  // the real clock: exec() waits for each frame
  int frames = 0;
  stage->addEventListener("enterFrame", [&](lumo::events::Event&) {
    // Quitting inside a frame must let no further one start, or the count would pass 5.
    if (++frames == 5) app->quit(0);
  });
  // Starts at -1, so a 0 at the end proves that onExit was called with the code.
  int32_t exitCode = -1;
  app->onExit.add([&](int32_t code) { exitCode = code; });
  EXPECT_EQ(app->exec(), 0);
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(exitCode, 0);
}

// On the manual clock the loop's sleeps move time, so a busy machine cannot make a frame late.
TEST_F(DisplayApplication, AThrottledLoopShowsEachFrameBeforeItSleeps) {
  open();
  stage->set_frameRate(20);  // frames far shorter than the period: the loop sleeps after each
  std::vector<bool> waiting;  // whether the last frame still waited for its swap when the next began
  std::vector<double> startedAt;
  stage->addEventListener("enterFrame", [&](lumo::events::Event&) {
    // Read as a frame begins: true would mean that the loop slept with the previous frame still
    // unshown. The first is false because nothing has been drawn yet.
    waiting.push_back(app->window->hasSubmittedFrame());
    startedAt.push_back(clock.now());
    if (waiting.size() == 4) app->quit(0);
  });
  app->exec();
  EXPECT_EQ(waiting, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(startedAt, (std::vector<double>{0, 50, 100, 150}));  // slept until each was due, no longer
}

// A large picture decoded while loading is on the GPU by the time loading ends in an OpenGL window
// (its premultiplied copy and its straight pixels given up: its file decodes them again when read);
// a software window makes no copy and keeps the pixels: its cameras read the straight pixels.
TEST_F(DisplayApplication, ALargePictureDecodedWhileLoadingIsOnTheGpuWhenLoadingEnds) {
  testing_assets::AssetFolder folder;
  const std::string png = folder.writeNoisePng("assets/noise.png", 160, 160);
  folder.writeManifest(R"({"assets": [{"id": "noise", "path": "assets/noise.png", "type": "IMAGE", "preload": true}]})");
  kiln::utils::Assets::libraryPaths()["default"] = folder.manifestPath();
  // A separate decoding of the same file gives the colours to compare with.
  auto file = kiln::graphics::Image::fromBytes(std::make_shared<runtime::Bytes>(png.begin(), png.end()));
  ASSERT_TRUE(file && file->buffer);
  for (bool hardware : {true, false}) {
    SCOPED_TRACE(hardware ? "opengl" : "software");
    open(hardware);
    std::shared_ptr<lumo::display::BitmapData> picture;
    // The handler refers to the local `picture`, so loading has to finish within this pass of the
    // loop, as the wait below ensures.
    app->preloader->onComplete.add([&picture] {
      auto prepared = kiln::utils::Assets::getLibrary("default")->preparedObjects();
      if (!prepared.empty()) picture = std::dynamic_pointer_cast<lumo::display::BitmapData>(prepared[0]);
    });
    app->preloader->addLibraryName("default");
    app->preloader->load();
    // The preloader is not updated by hand here; the application's tick does it.
    while (!app->preloader->get_complete()) {
      clock.advance(1);
      app->tick();
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_width(), 160);
    EXPECT_FALSE(picture->_holdsPremultipliedCopy());
    // Given up in the OpenGL window, kept in the software one. This must be checked before the
    // first getPixel32, which brings them back.
    EXPECT_EQ(picture->_pixelsGivenUp(), hardware);
    int32_t wrong = 0;  // translucent and clear pixels keep their straight colours
    for (int32_t i = 0; i < 160 * 160; ++i) {
      const uint8_t* p = file->buffer->data.data() + 4 * i;
      // The buffer holds red, green, blue, alpha, while getPixel32 puts alpha on top: the bytes 11
      // 22 33 80 in hex must read as 0x80112233. Mismatches are counted, so a bad picture gives
      // one failure and not up to 25600.
      wrong += picture->getPixel32(i % 160, i / 160) != (uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(picture->_pixelsGivenUp());
    // Removed so that the next pass loads and decodes the picture again for its own kind of
    // window.
    kiln::utils::Assets::registerLibrary("default", nullptr);
    app->window->close();
  }
  kiln::utils::Assets::libraryPaths().erase("default");
}

} // namespace
