#pragma once
// The engine's mouse (CvxG::mouse), second in the input list: a pointer with
// three buttons, the wheel and a cursor, either the system's or an engine
// image in a container sprite that follows the pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "corvexa/input/CvxPointer.h"
#include "corvexa/input/ICvxInputManager.h"
#include "lumo/events/EventDispatcher.h"
#include "runtime/ClassRegistry.h"

namespace lumo::display {
class Bitmap;
class BitmapData;
class Sprite;
}

namespace corvexa::input::mouse {

class CvxMouseButton;

class CvxMouse : public CvxPointer, public ICvxInputManager {
  friend runtime::Access;

protected:
  CvxMouse() = default;

public:
  // What load() shows: nothing (the default cursor), a class of bitmaps, pixels, or an image asset's id.
  using Graphic = std::variant<std::monostate, runtime::ClassValue, std::shared_ptr<lumo::display::BitmapData>, std::string>;

  bool enabled = true;  // button and wheel events are taken only while true
  int32_t wheel = 0;    // delta of the latest wheel event; 0 after a step without one
  std::shared_ptr<lumo::display::Sprite> cursorContainer;  // holds the engine cursor

  void init(std::shared_ptr<lumo::display::Sprite> cursorContainer);

  bool get_visible() const { return visible; }
  bool set_visible(bool value);
  bool get_useSystemCursor() const { return useSystemCursor; }
  bool set_useSystemCursor(bool value);

  void load(const Graphic& graphic = std::monostate(), double scale = 1, int32_t xOffset = 0, int32_t yOffset = 0);
  void showCursor();
  void hideCursor();
  void showSystemCursor();
  void hideSystemCursor();

  void update() override;
  void reset() override;  // the buttons; the wheel keeps its value
  void onFocus() override;
  void onFocusLost() override;
  void destroy() override;  // also stops listening to the stage and the engine

  void onGameStart();
  void onMouseWheel(lumo::events::Event& event);
  void onMouseLeave(lumo::events::Event& event);  // releases right and middle, not left

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<CvxMouseButton> _leftButton;
  std::shared_ptr<CvxMouseButton> _middleButton;
  std::shared_ptr<CvxMouseButton> _rightButton;
  std::shared_ptr<lumo::display::Bitmap> _cursor;
  std::shared_ptr<lumo::display::BitmapData> _cursorBitmapData;
  bool _wheelUsed = false;
  bool _visibleWhenFocusLost = true;
  int32_t _prevX = 0;  // world position before the latest update
  int32_t _prevY = 0;

private:
  struct StageListener {
    const char* type;
    lumo::events::Listener listener;
  };
  void listen(const char* type, lumo::events::Listener listener);

  bool visible = true;
  bool useSystemCursor = false;
  std::weak_ptr<lumo::events::EventDispatcher> _stage;
  std::vector<StageListener> _stageListeners;
};

} // namespace corvexa::input::mouse
