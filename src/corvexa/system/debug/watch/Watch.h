#pragma once
// A debug window with nothing of its own yet.
#include "corvexa/system/debug/Window.h"

namespace corvexa::system::debug::watch {

class Watch : public Window {
  friend runtime::Access;

protected:
  Watch() = default;
};

} // namespace corvexa::system::debug::watch
