#pragma once
// The global plugins (CvxG::plugins): engine objects the game object updates
// and draws in every step whatever the state, kept across state switches. It
// makes the timer and tween managers, in that order, so timers advance first.
#include <memory>

#include "corvexa/CvxBasic.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

class PluginFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  PluginFrontEnd() = default;

public:
  // In the order they were added; no two share a class name after its last dot.
  runtime::Array<std::shared_ptr<CvxBasic>> list;

  void init();  // makes and adds CvxTimer::globalManager and CvxTween::globalManager

  // Appends the plugin unless one of the same plain class name is listed.
  // Answers the plugin that is listed for that name: the given one when it
  // was added, the one already there when it was not (null when that one is
  // not a T), so a caller can tell that its plugin was refused.
  template <class T>
  std::shared_ptr<T> add(const std::shared_ptr<T>& plugin) {
    return std::dynamic_pointer_cast<T>(addPlugin(plugin));
  }

private:
  std::shared_ptr<CvxBasic> addPlugin(const std::shared_ptr<CvxBasic>& plugin);
};

} // namespace corvexa::system::frontEnds
