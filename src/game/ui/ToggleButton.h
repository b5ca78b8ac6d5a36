#pragma once
// A button whose animated sprite shows frame 0 for false and frame 1 for true; each click flips
// the state and reports the new one.
#include "game/ui/Button.h"

namespace game::ui {

class ToggleButton : public Button {
  friend runtime::Access;

protected:
  ToggleButton() = default;

public:
  using ToggleCallback = runtime::Callback<void(bool)>;

  ToggleCallback toggleCallback;  // required

  void init(const std::shared_ptr<corvexa::CvxSprite>& spr, const ToggleCallback& toggleCallback, bool border = true);

  void toggle();  // the click action
  bool get_checked() const { return checked_; }
  bool set_checked(bool value);  // shows the frame; calls nothing

private:
  bool checked_ = false;
};

} // namespace game::ui
