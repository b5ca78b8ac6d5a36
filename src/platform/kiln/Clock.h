#pragma once
// The one millisecond clock of the platform: the frame limiter, the timer of
// lumo::Lib and the preloader's time budget read it, and the loop waits on it.
// Tests install their own source so that anything that depends on time is
// deterministic.
#include <functional>

namespace kiln {

class Clock {
public:
  using Source = std::function<double()>;  // monotonic milliseconds
  using Sleeper = std::function<void(double ms)>;

  static double nowMs();        // the current source's reading
  static double sinceStartMs(); // milliseconds since the source was installed (or first read)
  static double epochMs();      // milliseconds since 1970 at the same pace
  static void sleepMs(double ms);  // waits that long by the current source
  // Replaces the source and how it waits; an empty source restores the system's steady clock,
  // an empty sleeper the system's sleep.
  static void setSource(Source source, Sleeper sleeper = nullptr);
};

// A clock that moves only when told, or by the time a wait asks for; installed for its lifetime.
class ManualClock {
public:
  explicit ManualClock(double startMs = 0);
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  double now() const { return now_; }
  void set(double ms) { now_ = ms; }
  void advance(double ms) { now_ += ms; }

private:
  double now_;
};

} // namespace kiln
