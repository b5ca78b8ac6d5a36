#pragma once
// Shows a display object on the root clip while the loader queue works and tells the
// application when both are done. The display takes part through events: "progress" while
// loading, a cancelable "complete" when loading ends, and its own "unload" when it is finished;
// cancelling "complete" keeps it on screen until it sends "unload".
#include <cstdint>
#include <memory>

#include "kiln/Signal.h"
#include "lumo/display/DisplayObject.h"
#include "lumo/events/Event.h"
#include "runtime/Object.h"

namespace lumo::display {

class Preloader : public runtime::Object {
  friend runtime::Access;

protected:
  Preloader() = default;

public:
  void init(const std::shared_ptr<DisplayObject>& display);  // adds it to Lib::current

  void update(int32_t loaded, int32_t total);  // "progress" on the display
  void start();                                // loading has ended
  kiln::Signal<> onComplete;               // once: loading ended and the display is gone

  bool get_complete() const { return completed_; }

private:
  void display_onUnload(events::Event& event);
  void complete();

  std::shared_ptr<DisplayObject> display_;
  bool started_ = false;
  bool completed_ = false;
};

} // namespace lumo::display
