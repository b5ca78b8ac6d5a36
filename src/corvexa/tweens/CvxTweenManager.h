#pragma once
// Advances its tweens once per update step, then finishes those whose run
// ended in that step. A plugin: invisible, and emptied at every state switch.
#include <cstdint>
#include <memory>

#include "corvexa/CvxBasic.h"
#include "corvexa/tweens/CvxTween.h"
#include "runtime/Array.h"
#include "runtime/Dyn.h"

namespace corvexa::tweens {

class CvxTweenManager : public CvxBasic {
  friend runtime::Access;

protected:
  CvxTweenManager() = default;

public:

  void init();  // invisible; clear listens to CvxG::signals->preStateSwitch

  // Appends the tween, also when it is listed already; null changes nothing.
  template <class T>
  std::shared_ptr<T> add(const std::shared_ptr<T>& tween, bool start = false) {
    if (!tween) return nullptr;
    _tweens.push(tween);
    if (start) tween->start();
    return tween;
  }
  // A new variable tween of this manager, started and added.
  std::shared_ptr<misc::VarTween> tween(const runtime::Dyn& object, const runtime::Dyn& properties,
                                        double duration = 1, CvxTween::Options options = nullptr);
  // Deactivates (and destroys) the tween, then takes it out; the last tween takes its place.
  CvxTween::Ptr remove(const CvxTween::Ptr& tween, bool destroy = true);
  void clear();  // deactivates and destroys every tween, then empties the list

  void update(double elapsed) override;
  void destroy() override;  // stops listening for state switches; the list stays

  // State below is read by tests and friends; not part of the interface.
  runtime::Array<CvxTween::Ptr> _tweens;  // in pass order; never holds null

private:
  int32_t _passIndex = -1;  // slot the running pass has reached; -1 outside a pass
};

} // namespace corvexa::tweens
