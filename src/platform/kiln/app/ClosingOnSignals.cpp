/*
 * Turns the first signal into a quit request and a timed wait on ended_, which the destructor cuts
 * short; if the time runs out, the display is abandoned. mutex_ guards the three flags.
 */
#include "kiln/app/ClosingOnSignals.h"

#include <chrono>

#include "backend/sdl/DisplayConnection.h"
#include "backend/sdl/SdlEvents.h"

namespace kiln::app {

ClosingOnSignals::ClosingOnSignals() : signals_([this](int) { heard(); }) {}

ClosingOnSignals::~ClosingOnSignals() {
  const std::lock_guard<std::mutex> lock(mutex_);
  ending_ = true;
  ended_.notify_all();
}

void ClosingOnSignals::quitting() {
  const std::lock_guard<std::mutex> lock(mutex_);
  quitting_ = true;
}

void ClosingOnSignals::heard() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (asked_ || ending_) return;  // the first one's patience runs, or no longer matters
  asked_ = true;
  if (!quitting_) backend::sdl::askToQuit();
  // The wait releases mutex_ while it sleeps, so quitting() and the destructor can still take it.
  if (ended_.wait_for(lock, std::chrono::milliseconds(patienceMs), [this] { return ending_; })) return;
  backend::sdl::abandonDisplay();
}

} // namespace kiln::app
