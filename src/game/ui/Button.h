#pragma once
// A basic button with a transparent margin of 20 pixels around its sprite and, by default, a
// white outline; the margin counts for the pointer.
#include "game/ui/BasicButton.h"

namespace game::ui {

class Button : public BasicButton {
  friend runtime::Access;

protected:
  Button() = default;

public:
  static constexpr double MARGIN = 20;

  void init(const std::shared_ptr<corvexa::CvxSprite>& spr, const Callback& callback, bool border = true);
};

} // namespace game::ui
