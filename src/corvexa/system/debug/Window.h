#pragma once
// A panel of the debug overlay: drop shadow, translucent body, a header strip with caption and
// optional icon, an optional resize handle and close button. It is dragged by its header and
// resized by its handle once it is on a stage; windows without a close button take their
// visibility from the save slot's "windowSettings".
#include <cstdint>
#include <memory>
#include <string>

#include "corvexa/system/ui/CvxSystemButton.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "lumo/events/Event.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "lumo/text/TextField.h"

namespace corvexa::system::debug {

class Window : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  Window() = default;

public:
  static inline int32_t WINDOW_AMOUNT = 0;  // non-closable windows made so far; each takes the count as its id
  static constexpr int32_t SETTINGS_COUNT = 10;

  std::shared_ptr<lumo::geom::Point> minSize;
  std::shared_ptr<lumo::geom::Point> maxSize;

  void init(const std::string& title, const std::shared_ptr<lumo::display::BitmapData>& icon = nullptr,
            double width = 0, double height = 0, bool resizable = true,
            const std::shared_ptr<lumo::geom::Rectangle>& bounds = nullptr, bool closable = false,
            bool alwaysOnTop = true);

  void resize(double width, double height);  // absolute values, truncated, then clamped
  void reposition(double x, double y);       // then kept inside the bounds
  void updateBounds(const std::shared_ptr<lumo::geom::Rectangle>& bounds);  // neither moves nor resizes
  void updateSize();
  void bound();
  void loadSaveData();
  void initSaveData();
  void onEnterFrame(lumo::events::Event& event);  // hooks the pointer once the window has a stage
  void onMouseMove(lumo::events::Event& event);
  void onMouseDown(lumo::events::Event& event);
  void onMouseUp(lumo::events::Event& event);
  void close();
  virtual void destroy();

  int32_t get_windowWidth() const { return _width; }
  int32_t get_windowHeight() const { return _height; }
  int32_t get_id() const { return _id; }
  bool isDragging() const { return _dragging; }
  bool isResizing() const { return _resizing; }
  bool isOverHeader() const { return _overHeader; }
  bool isOverHandle() const { return _overHandle; }

protected:
  int32_t _width = 0;
  int32_t _height = 0;  // header included
  std::shared_ptr<lumo::geom::Rectangle> _bounds;  // the caller's object
  std::shared_ptr<lumo::display::Bitmap> _background;
  std::shared_ptr<lumo::display::Bitmap> _header;
  std::shared_ptr<lumo::display::Bitmap> _shadow;
  std::shared_ptr<lumo::text::TextField> _title;
  std::shared_ptr<lumo::display::Bitmap> _handle;
  std::shared_ptr<lumo::display::Bitmap> _icon;
  std::shared_ptr<ui::CvxSystemButton> _closeButton;
  bool _overHeader = false;
  bool _overHandle = false;
  std::shared_ptr<lumo::geom::Point> _drag;
  bool _dragging = false;
  bool _resizing = false;
  bool _resizable = false;
  bool _closable = false;
  bool _alwaysOnTop = false;
  int32_t _id = 0;

private:
  void moveToTop();
};

} // namespace corvexa::system::debug
