#pragma once
// The application: meta data, one window, the loader queue and the event
// loop. One tick pumps the window system's events, gives the loader queue its
// share of time and, when a frame is due, runs the frame (the first frame runs
// before the loader's share, so something shows while the rest loads). Between ticks exec()
// sleeps until the next frame is due or an event arrives; it never spins.
#include <cstdint>
#include <memory>

#include "input/InputEvent.h"
#include "kiln/Signal.h"
#include "kiln/app/MetaData.h"
#include "kiln/app/Window.h"
#include "kiln/utils/Preloader.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"


namespace kiln::app {

class Application : public runtime::Object {
  friend runtime::Access;

protected:
  Application() = default;

public:
  ~Application() override;
  void init();

  MetaData meta;                                // "company" and "file" name the storage folder
  std::shared_ptr<Window> window;               // null until createWindow
  std::shared_ptr<utils::Preloader> preloader;  // the loader queue the loop drives
  Signal<int32_t> onExit;                       // the exit code; sent once, on a quit or when the display is gone

  virtual void createWindow(const runtime::Dyn& attributes);

  // Runs ticks until a quit, then closes the window and SDL; answers the exit code. Meanwhile
  // SIGTERM and SIGINT quit (ClosingOnSignals), and a display found gone ends the process at once
  // after onExit: with the exit code when a signal gave it up, else with the fatal status and a
  // line naming it.
  int32_t exec();
  // One pass of the loop without sleeping (tests drive frames with a ManualClock).
  void tick();
  // Milliseconds until the next frame is due (0 when due; 100 while no frames run).
  double msUntilNextFrame() const;
  // Asks the loop to end after the current tick with that code.
  void quit(int32_t code = 0);
  bool isQuitting() const { return quitRequested_; }

  static Application* current();  // the one application of the process, or null

  static constexpr double preloadBudgetMs = 8;

protected:
  // Frames per second; 0, a negative value or NaN means no frames.
  virtual double frameRate() const;
  // One frame: by default only the window's background is shown.
  virtual void onFrame();
  // After the window events of a tick: events other threads queued for the main thread.
  virtual void deliverQueuedEvents() {}

private:
  void handleEvent(const input::Event& event);
  bool frameDue(double now);
  void shutdown();
  void sendExit(int32_t code);
  [[noreturn]] void endWithoutTheDisplay(bool abandoned);

  bool quitRequested_ = false;
  bool exitSent_ = false;
  int32_t exitCode_ = 0;
  // Frame schedule: frame n after the anchor is due at anchor + n * 1000 / rate.
  bool scheduled_ = false;
  bool controllersStarted_ = false;
  double anchorMs_ = 0;
  double anchorRate_ = 0;
  int64_t framesSinceAnchor_ = 0;
  double lastDueMs_ = 0;
};

} // namespace kiln::app
