#pragma once
// A sprite; there is no timeline.
#include "lumo/display/Sprite.h"

namespace lumo::display {

class MovieClip : public Sprite {};

} // namespace lumo::display
