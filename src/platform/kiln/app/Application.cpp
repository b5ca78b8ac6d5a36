#include "kiln/app/Application.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "backend/sdl/DisplayConnection.h"
#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlEvents.h"
#include "backend/sdl/SdlSystem.h"
#include "kiln/Clock.h"
#include "kiln/app/ClosingOnSignals.h"
#include "kiln/app/GameDevices.h"
#include "kiln/system/desktop/DesktopOpener.h"
#include "runtime/HeldStandardError.h"
#include "runtime/Make.h"
#include "runtime/TopLevel.h"

namespace kiln::app {

namespace {
Application*& currentApplication() {
  static Application* application = nullptr;
  return application;
}
} // namespace

Application::~Application() {
  if (currentApplication() == this) currentApplication() = nullptr;
}

void Application::init() {
  Object::init();
  currentApplication() = this;
  preloader = runtime::make<utils::Preloader>();
}

Application* Application::current() { return currentApplication(); }

void Application::createWindow(const runtime::Dyn& attributes) {
  if (window) window->close();
  window = runtime::make<Window>(this, attributes);
}

int32_t Application::exec() {
  quitRequested_ = false;
  exitSent_ = false;
  ClosingOnSignals closing;
  backend::sdl::setDisplayGoneEnding([this](bool abandoned) { endWithoutTheDisplay(abandoned); });
  // Taken back however exec ends (an error escaping a frame too): the application may go next.
  struct EndingTakenBack {
    ~EndingTakenBack() { backend::sdl::setDisplayGoneEnding(nullptr); }
  } const takenBack;
  while (!quitRequested_) {
    tick();
    if (quitRequested_) break;
    const bool loading = preloader && preloader->hasWorkQueued();
    const double untilFrame = msUntilNextFrame();
    // A submitted frame shows before the loop waits or loads; only when the next frame is due at
    // once does its swap wait for that frame's update, which then overlaps the driver's drawing.
    if (window && (loading || untilFrame > 0)) window->presentSubmitted();
    // While assets load the loop keeps working; otherwise (also while images decode on their own
    // threads) it sleeps until the next frame, whose tick reads the events that came meanwhile.
    const double wait = loading ? 0 : untilFrame;
    if (wait > 0) Clock::sleepMs(std::ceil(wait));
  }
  closing.quitting();
  shutdown();
  return exitCode_;
}

void Application::tick() {
  input::Event event;
  backend::sdl::pumpEvents();
  while (!quitRequested_ && backend::sdl::pollEvent(event)) handleEvent(event);
  if (quitRequested_) return;
  system::desktop::reapOpeners();  // a link opener's end is told on this thread, never waited for
  deliverQueuedEvents();
  if (quitRequested_) return;
  // The frame that starts the schedule goes before the loader's share, so the window shows the
  // preloader's screen at once rather than after the first (possibly large) asset.
  if (!scheduled_ && frameDue(Clock::nowMs())) {
    onFrame();
    if (quitRequested_) return;
  }
  const bool loading = preloader && preloader->isLoading();
  if (loading && window) window->presentSubmitted();  // what the frame drew shows before the loader's share
  if (!controllersStarted_) {
    // SDL's controller start (a scan of the devices) waits until the first frame is drawn.
    controllersStarted_ = true;
    backend::sdl::acquireControllers();
  }
  if (loading) preloader->update(preloadBudgetMs);
  if (!quitRequested_ && frameDue(Clock::nowMs())) onFrame();
}

void Application::quit(int32_t code) {
  quitRequested_ = true;
  exitCode_ = code;
}

void Application::handleEvent(const input::Event& event) {
  using Kind = input::Event::Kind;
  if (event.kind == Kind::Quit && backend::sdl::displayLost()) endWithoutTheDisplay(false);
  if (event.kind == Kind::Quit || event.kind == Kind::Close) {
    quit(0);
    return;
  }
  if (event.kind == Kind::ControllerAdded || event.kind == Kind::ControllerRemoved ||
      event.kind == Kind::ControllerControl) {
    GameDevices::instance()._dispatch(event);
    return;
  }
  // Events for a window that has gone are dropped.
  if (window && event.windowId != 0 && event.windowId == window->id()) window->_dispatch(event);
}

double Application::frameRate() const { return window ? window->frameRate : 0; }

void Application::onFrame() {
  if (!window) return;
  window->clear();
  window->swapBuffers();
}

bool Application::frameDue(double now) {
  const double rate = frameRate();
  if (!(rate > 0)) {
    scheduled_ = false;
    return false;
  }
  if (!scheduled_) {
    scheduled_ = true;
    anchorMs_ = lastDueMs_ = now;
    anchorRate_ = rate;
    framesSinceAnchor_ = 0;
    return true;
  }
  if (rate != anchorRate_) {  // a new rate counts from the last frame
    anchorMs_ = lastDueMs_;
    anchorRate_ = rate;
    framesSinceAnchor_ = 0;
  }
  const double period = 1000 / rate;
  const double due = anchorMs_ + static_cast<double>(framesSinceAnchor_ + 1) * 1000 / rate;
  if (now < due) return false;
  if (now - due > period) {  // more than a period late: start again from now
    anchorMs_ = lastDueMs_ = now;
    framesSinceAnchor_ = 0;
  } else {
    ++framesSinceAnchor_;
    lastDueMs_ = due;
  }
  return true;
}

double Application::msUntilNextFrame() const {
  const double rate = frameRate();
  if (!(rate > 0)) return 100;
  if (!scheduled_) return 0;
  const double base = rate != anchorRate_ ? lastDueMs_ : anchorMs_;
  const int64_t frames = rate != anchorRate_ ? 0 : framesSinceAnchor_;
  const double due = base + static_cast<double>(frames + 1) * 1000 / rate;
  const double wait = due - Clock::nowMs();
  return wait > 0 ? wait : 0;
}

void Application::shutdown() {
  sendExit(exitCode_);
  if (window) window->close();
  backend::sdl::quitAll();
}

void Application::sendExit(int32_t code) {
  if (exitSent_) return;
  exitSent_ = true;
  onExit.dispatch(code);
}

// Nothing can be torn down through a display that is gone, and Xlib lets no program go on once its
// connection is lost: what the player changed is saved, and the process ends here.
void Application::endWithoutTheDisplay(bool abandoned) {
  const int32_t code = abandoned ? exitCode_ : runtime::fatalExitCode;
  sendExit(code);
  if (!abandoned) runtime::writeStandardErrorLine(runtime::fatalLine(backend::sdl::lostDisplayLine()));
  std::fflush(nullptr);
  _exit(code & 0xFF);
}

} // namespace kiln::app
