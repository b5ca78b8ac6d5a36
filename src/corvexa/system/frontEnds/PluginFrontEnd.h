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
public:
  // In the order they were added; no two share a class name after its last dot.
  runtime::Array<std::shared_ptr<CvxBasic>> list;

  void init();  // makes and adds CvxTimer::globalManager and CvxTween::globalManager

  // The plugin; a plugin whose plain class name is listed already is not added.
  template <class T>
  std::shared_ptr<T> add(const std::shared_ptr<T>& plugin) {
    addPlugin(plugin);
    return plugin;
  }

private:
  void addPlugin(const std::shared_ptr<CvxBasic>& plugin);
};

} // namespace corvexa::system::frontEnds
