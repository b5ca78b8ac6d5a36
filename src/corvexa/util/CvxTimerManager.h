#pragma once
// Advances every timer it holds by the elapsed time of each update step, then
// notifies the timers whose loops ended. A plugin: invisible, and emptied at
// every state switch.
#include <memory>

#include "corvexa/CvxBasic.h"
#include "corvexa/util/CvxTimer.h"
#include "runtime/Array.h"

namespace corvexa::util {

class CvxTimerManager : public CvxBasic {
  friend runtime::Access;

protected:
  CvxTimerManager() = default;

public:

  void init();  // invisible; clear listens to CvxG::signals->preStateSwitch

  void add(const CvxTimer::Ptr& timer);     // appends, also when listed already
  void remove(const CvxTimer::Ptr& timer);  // the last timer takes its place
  void clear();  // empties the list; the timers taken out can be started again

  void update(double elapsed) override;  // counts, then calls back once per timer
  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<runtime::Array<CvxTimer::Ptr>> _timers;  // in pass order; null once destroyed
};

} // namespace corvexa::util
