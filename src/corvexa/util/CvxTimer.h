#pragma once
// Counts game time down in loops of a fixed length and calls back when loops
// end: once, a given number of times, or for ever. Its manager advances it.
#include <cstdint>
#include <memory>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa::util {

class CvxTimerManager;

class CvxTimer : public runtime::Object, public ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxTimer() = default;

public:
  using Ptr = std::shared_ptr<CvxTimer>;
  using Callback = runtime::Callback<void(const Ptr&)>;

  static inline std::shared_ptr<CvxTimerManager> globalManager;  // set by the plugin front end
  // Loops one update counts one by one, each subtracting the loop time, so that the count and the
  // rest are those of plain subtraction for every timer a game could mean (a millisecond's work
  // at most). Only a step that spans more (1e-10 s loops) counts the rest at once by division,
  // so that a tiny loop time cannot stall the frame. Either way onComplete runs once per step.
  static constexpr int32_t LOOPS_COUNTED_ONE_BY_ONE = 1000000;

  std::weak_ptr<CvxTimerManager> manager;  // advances this timer; none when empty
  double time = 0;          // seconds of one loop
  int32_t loops = 0;        // loops to run; 0 = for ever
  bool active = false;      // counting
  bool finished = false;    // all loops run, or cancelled
  Callback onComplete;      // after the manager's pass in a step in which a loop ended

  // The given manager, else globalManager as it is now.
  void init(const std::shared_ptr<CvxTimerManager>& manager = nullptr);

  Ptr start(double time = 1, Callback onComplete = nullptr, int32_t loops = 1);  // afresh, also when running
  void cancel();  // stops and leaves the manager
  void update(double elapsed);  // counts every loop the time spans
  void onLoopFinished();        // ends a finished timer, then calls onComplete
  void destroy() override;      // drops onComplete only

  // State below is read by tests and friends; not part of the interface.
  double _timeCounter = 0;  // counted in the current loop
  int32_t _loopsCounter = 0;  // loops completed since the last start
  bool _inManager = false;    // listed by the manager

private:
  void countSpannedLoops(double loopTime);
  void countLoopsOfNoLength();
};

} // namespace corvexa::util
