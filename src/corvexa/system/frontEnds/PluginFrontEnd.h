#pragma once
// Global plugins: engine objects the game object updates and draws in every
// step whatever the state, kept across state switches. At most one plugin
// per simple class name.
#include <memory>

#include "corvexa/CvxBasic.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

class PluginFrontEnd : public runtime::Object {
public:
  using Plugin = std::shared_ptr<CvxBasic>;

  runtime::Array<Plugin> list;  // in the order they were added

  // Appends the plugin unless one of the same simple class name is listed.
  // Answers the plugin that is listed for that name: the given one when it
  // was added, the one already there when it was not (null when that one is
  // not a T).
  template <class T>
  std::shared_ptr<T> add(const std::shared_ptr<T>& plugin) {
    return std::dynamic_pointer_cast<T>(addPlugin(plugin));
  }

private:
  Plugin addPlugin(const Plugin& plugin);
};

} // namespace corvexa::system::frontEnds
