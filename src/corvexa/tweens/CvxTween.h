#pragma once
// A tween measures how far it has come through a run of a given length, after
// an optional delay, shapes that fraction with an easing function and reports
// it through `scale` and its callbacks. Its manager advances it once per step.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace corvexa::tweens {

class CvxTweenManager;
class CvxTween;
namespace misc {
class VarTween;
}

using TweenCallback = runtime::Callback<void(const std::shared_ptr<CvxTween>&)>;
using EaseFunction = runtime::Callback<double(double)>;

// Read once by the tween's constructor; a missing value means none.
struct TweenOptions {
  std::optional<int32_t> type;
  TweenCallback onStart;
  TweenCallback onUpdate;
  TweenCallback onComplete;
  EaseFunction ease;
  std::optional<double> startDelay;
  std::optional<double> loopDelay;
};

class CvxTween : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxTween() = default;

public:
  using Ptr = std::shared_ptr<CvxTween>;
  using Options = std::shared_ptr<TweenOptions>;

  // Run types; BACKWARD combines with one of the others.
  static constexpr int32_t KEEP = 1;       // stops, stays with its manager
  static constexpr int32_t LOOP = 2;       // runs again after the loop delay
  static constexpr int32_t PING_PONG = 4;  // as LOOP, each run the other way
  static constexpr int32_t ONCE = 8;       // stops, leaves its manager, is destroyed
  static constexpr int32_t BACKWARD = 16;  // scale runs from 1 to 0

  static inline std::shared_ptr<CvxTweenManager> globalManager;  // set by the plugin front end

  std::weak_ptr<CvxTweenManager> manager;  // the given one, else globalManager at construction
  double duration = 0;                     // seconds of one run
  EaseFunction ease;
  TweenCallback onStart;     // once per run, when the delay has passed
  TweenCallback onUpdate;    // after every advance that does not end the run
  TweenCallback onComplete;  // at the end of every run
  bool finished = false;     // the current run has reached its end
  double scale = 0;          // progress after easing and direction
  bool backward = false;
  int32_t executions = 0;    // runs completed

  void init(Options options = nullptr, const std::shared_ptr<CvxTweenManager>& manager = nullptr);
  // Fills in the default type, writing it into the caller's options.
  static Options resolveTweenOptions(Options options);

  Ptr start();
  void restart();  // now when active, else at the next activation
  Ptr setDelays(std::optional<double> startDelay, std::optional<double> loopDelay);

  double get_startDelay() const { return startDelay; }
  double set_startDelay(double value);
  double get_loopDelay() const { return loopDelay; }
  double set_loopDelay(std::optional<double> value);  // a later run keeps its progress
  int32_t get_type() const { return type; }
  int32_t set_type(std::optional<int32_t> value);
  bool get_active() const { return active; }
  bool set_active(bool value);  // runs a pending restart

  virtual void update(double elapsed);
  void finish();  // end-of-run handling, called by the manager after its pass
  void onEnd();
  void setVarsOnEnd();
  void processTweenChain();
  void doNextTween(const Ptr& tween);
  void setChain(const std::shared_ptr<runtime::Array<Ptr>>& chain);

  void destroy() override;  // drops the callbacks, the manager and the chain

  // A started variable tween of the global manager.
  static std::shared_ptr<misc::VarTween> tween(const runtime::Dyn& object, const runtime::Dyn& properties,
                                               double duration = 1, Options options = nullptr);

  // State below is read by tests and friends; not part of the interface.
  double _secondsSinceStart = 0;  // delay included
  double _delayToUse = 0;         // the current run's delay
  bool _running = false;          // past the delay, onStart called
  bool _waitingForRestart = false;  // happens when the tween next becomes active
  std::shared_ptr<runtime::Array<Ptr>> _chainedTweens;  // started one after another when this one ends
  Ptr _nextTweenInChain;

private:
  bool active = false;   // the manager advances the tween only while true
  int32_t type = ONCE;
  double startDelay = 0;  // never negative
  double loopDelay = 0;   // never negative
};

} // namespace corvexa::tweens
