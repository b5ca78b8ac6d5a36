#pragma once
// A debug window with nothing of its own yet.
#include "corvexa/system/debug/Window.h"

namespace corvexa::system::debug::watch {

class Tracker : public Window {
  friend runtime::Access;

protected:
  Tracker() = default;
};

} // namespace corvexa::system::debug::watch
