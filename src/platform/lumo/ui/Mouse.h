#pragma once
// The system cursor. Button, motion and wheel events reach the stage as MouseEvents.
namespace lumo::ui {

class Mouse {
public:
  static void hide();
  static void show();
};

} // namespace lumo::ui
