/*
 * Holds one process-wide clock: a source, a sleeper and the start that elapsed time counts from.
 * The first reading or a new source fixes that start.
 */
#include "kiln/Clock.h"

#include <chrono>
#include <cmath>

#include "backend/sdl/SdlEvents.h"

namespace kiln {

namespace {
struct State {
  Clock::Source source;
  Clock::Sleeper sleeper;
  double startMs = 0;
  double epochAtStartMs = 0;
  bool started = false;
};

State& state() {
  static State clock;
  return clock;
}

double steadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double systemEpochMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void startIfNeeded(State& clock) {
  if (clock.started) return;
  clock.started = true;
  clock.startMs = clock.source ? clock.source() : steadyMs();
  clock.epochAtStartMs = systemEpochMs();
}
} // namespace

double Clock::nowMs() {
  State& clock = state();
  startIfNeeded(clock);
  return clock.source ? clock.source() : steadyMs();
}

double Clock::sinceStartMs() {
  // Read first, because this call may be the one that sets startMs.
  const double now = nowMs();
  return now - state().startMs;
}

double Clock::epochMs() {
  const double since = sinceStartMs();
  // The system clock is read only at the start, so later changes to it do not show: started at
  // epoch 5000 with source 50, a reading of 80 gives 5030.
  return state().epochAtStartMs + since;
}

void Clock::sleepMs(double ms) {
  const Sleeper& sleeper = state().sleeper;
  // Rounded up so a wait never falls short: 0.2 ms becomes 1.
  if (sleeper) sleeper(ms);
  else backend::sdl::sleepMs(static_cast<int32_t>(std::ceil(ms)));
}

void Clock::setSource(Source source, Sleeper sleeper) {
  State& clock = state();
  clock.source = std::move(source);
  clock.sleeper = std::move(sleeper);
  // The old start belongs to another source's scale, so it is taken anew.
  clock.started = false;
  startIfNeeded(clock);
}

ManualClock::ManualClock(double startMs) : now_(startMs) {
  Clock::setSource([this] { return now_; }, [this](double ms) { now_ += ms; });
}

// The installed functions point into this object, so both are replaced before it goes.
ManualClock::~ManualClock() { Clock::setSource(nullptr); }

} // namespace kiln
