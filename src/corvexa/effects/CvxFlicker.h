#pragma once
// Makes an object blink: toggles its visibility at a fixed interval for a
// given time, then leaves it at a chosen visibility. One effect runs per
// object, driven by a timer of the global timer manager; effects come from a
// class-wide pool.
#include <memory>
#include <unordered_map>

#include "corvexa/util/CvxPool.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa {
class CvxObject;
}

namespace corvexa::effects {

class CvxFlicker : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxFlicker() = default;

public:
  using Ptr = std::shared_ptr<CvxFlicker>;
  using Callback = runtime::Callback<void(const Ptr&)>;
  using Object = std::shared_ptr<CvxObject>;

  Object object;             // null while the effect is in the pool
  bool endVisibility = false;  // the object's visibility when the effect completes
  util::CvxTimer::Ptr timer;   // drives the toggles; null while in the pool
  Callback completionCallback;  // once, when the effect completes
  Callback progressCallback;    // after every toggle
  double duration = 0;  // seconds asked for
  double interval = 0;  // seconds between two toggles

  // Starts the object's effect; a running one is restarted (forceRestart) or
  // returned unchanged. An interval of 0 or less takes CvxG::elapsed.
  static Ptr flicker(const Object& object, double duration = 1, double interval = 0.04, bool endVisibility = true,
                     bool forceRestart = true, Callback completionCallback = nullptr,
                     Callback progressCallback = nullptr);
  static bool isFlickering(const Object& object);
  static void stopFlickering(const Object& object);  // leaves it visible, calls nothing

  void start(const Object& object, double duration, double interval, bool endVisibility, Callback completionCallback,
             Callback progressCallback);
  void flickerProgress(const util::CvxTimer::Ptr& timer);  // one toggle; completion at the last loop
  void stop();     // ends early, leaving the object visible
  void release();  // unregisters the effect and hands it back to the pool
  void destroy() override;  // drops the object, the timer and the callbacks

  // State below is read by tests and friends; not part of the interface.
  static const std::shared_ptr<util::CvxPool<CvxFlicker>>& _pool();  // made on first use
  static std::unordered_map<const CvxObject*, Ptr>& _boundObjects();  // the running effect of each object

private:
  static void endAllAtStateSwitch();  // the switch empties the timers: end every effect now
};

} // namespace corvexa::effects
