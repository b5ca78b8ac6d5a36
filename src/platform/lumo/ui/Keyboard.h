#pragma once
// Key codes of KeyboardEvent.keyCode, by physical key at its US position.
#include "input/KeyCodes.h"

namespace lumo::ui {

class Keyboard : public input::KeyCodes {};

} // namespace lumo::ui
