#pragma once
// One tooltip: a dark box with a 2-pixel shadow line under it and a wrapped text, shown at the
// pointer when the pointer enters its owner and hidden when it leaves.
#include <cstdint>
#include <memory>
#include <string>

#include "lumo/display/Bitmap.h"
#include "lumo/display/DisplayObject.h"
#include "lumo/display/Sprite.h"
#include "lumo/events/Event.h"
#include "lumo/geom/Point.h"
#include "lumo/text/TextField.h"

namespace corvexa::system::debug {

class TooltipOverlay : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  TooltipOverlay() = default;

public:
  std::shared_ptr<lumo::text::TextField> textField;
  std::shared_ptr<lumo::display::DisplayObject> owner;
  std::shared_ptr<lumo::geom::Point> maxSize;  // 0 or less on an axis: that axis follows the text

  void init(const std::shared_ptr<lumo::display::DisplayObject>& target, const std::string& text, double width = 0,
            double height = 0);

  void setVisible(bool value);  // showing brings it to the front and inside the stage
  void updateSize();
  void ensureOnScreen();
  void handleMouseEvents(lumo::events::Event& event);

  int32_t get_boxWidth() const { return _width; }
  int32_t get_boxHeight() const { return _height; }
  const std::shared_ptr<lumo::display::Bitmap>& get_shadow() const { return _shadow; }

private:
  int32_t _width = 0;
  int32_t _height = 0;
  std::shared_ptr<lumo::display::Bitmap> _background;
  std::shared_ptr<lumo::display::Bitmap> _shadow;
};

} // namespace corvexa::system::debug
