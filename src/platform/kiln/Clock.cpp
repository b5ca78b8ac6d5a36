#include "kiln/Clock.h"

#include <chrono>

namespace kiln {

namespace {
struct State {
  Clock::Source source;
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
  const double now = nowMs();
  return now - state().startMs;
}

double Clock::epochMs() {
  const double since = sinceStartMs();
  return state().epochAtStartMs + since;
}

void Clock::setSource(Source source) {
  State& clock = state();
  clock.source = std::move(source);
  clock.started = false;
  startIfNeeded(clock);
}

ManualClock::ManualClock(double startMs) : now_(startMs) {
  Clock::setSource([this] { return now_; });
}

ManualClock::~ManualClock() { Clock::setSource(nullptr); }

} // namespace kiln
