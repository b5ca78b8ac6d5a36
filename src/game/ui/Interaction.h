#pragma once
// What the pointer does with a rectangle in the current step.
namespace game::ui {

enum class Interaction {
  OVER,   // inside, and the left button was not released in this step
  CLICK,  // inside, and the left button was released in this step
  NONE,   // outside
};

} // namespace game::ui
