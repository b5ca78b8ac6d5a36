#pragma once
// The character the player controls. She stays where she is put and runs in place; the action
// "jump" (any key or the left mouse button, on just pressed) plays her jump once. She owns that
// action's manager, which she adds to the engine's input managers.
#include <memory>
#include <optional>
#include <string>

#include "corvexa/CvxSprite.h"

namespace corvexa::input::actions {
class CvxActionDigital;
}

namespace game {

class Ozmi : public corvexa::CvxSprite {
  friend runtime::Access;

protected:
  Ozmi() = default;

public:
  static constexpr const char* IMAGE = "assets/images/ozmi.png";
  static constexpr int32_t FRAME_WIDTH = 208;
  static constexpr int32_t FRAME_HEIGHT = 512;

  void init(double x, double y);

  void onJump(const std::shared_ptr<corvexa::input::actions::CvxActionDigital>& action);
  void onAnimationFinish(std::optional<std::string> name);
  // Whether a block that overlaps her hitbox counts now: not while the jump is in the air.
  bool canHit();
};

} // namespace game
