#pragma once
// The debug overlay's icon button: hovering dims it by 0.2, a press on it released on it is a
// click that flips `toggled` and calls the up handler. In toggle mode alpha shows the state.
#include <memory>

#include "corvexa/util/ICvxDestroyable.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/events/Event.h"
#include "runtime/Callback.h"

namespace corvexa::system::ui {

class CvxSystemButton : public lumo::display::Sprite, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxSystemButton() = default;

public:
  using Handler = runtime::Callback<void()>;

  Handler upHandler;
  bool enabled = true;
  bool toggleMode = false;

  void init(const std::shared_ptr<lumo::display::BitmapData>& icon = nullptr, Handler upHandler = nullptr,
            bool toggleMode = false);

  void changeIcon(const std::shared_ptr<lumo::display::BitmapData>& icon);
  bool get_toggled() const { return toggled; }
  bool set_toggled(bool value);  // in toggle mode alpha 0.3 for true, 1 for false

  void onMouseDown(lumo::events::Event& event);
  void onMouseUp(lumo::events::Event& event);
  void onMouseOver(lumo::events::Event& event);
  void onMouseOut(lumo::events::Event& event);
  void destroy() override;  // stops listening; the icon stays a child

private:
  // A release anywhere but on the button forgets the press.
  void onStageMouseUp(lumo::events::Event& event);
  void stopWatchingStage();

  bool toggled = false;
  std::shared_ptr<lumo::display::Bitmap> _icon;
  bool _mouseDown = false;
  std::weak_ptr<lumo::display::Stage> _pressStage;  // where the release that forgets is awaited
};

} // namespace corvexa::system::ui
