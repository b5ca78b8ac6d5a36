#pragma once
// A viewport onto the world: its rectangle on the game screen, zoom, scroll
// and background colour, and the view that objects test themselves against.
#include <cstdint>
#include <memory>

#include <optional>

#include "corvexa/CvxBasic.h"
#include "corvexa/math/CvxPoint.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/BlendMode.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"

namespace corvexa::graphics::frames {
class CvxFrame;
}
namespace corvexa::graphics::tile {
class CvxGraphicsShader;
}

namespace lumo::display {
class Sprite;
}

namespace corvexa {

class CvxCamera : public CvxBasic {
public:
  // Where objects without cameras of their own draw; set by the camera front
  // end, swapped by a drawing group for the length of its draw.
  static inline std::shared_ptr<CvxCameraList> _defaultCameras;
  static inline double defaultZoom = 1.0;  // the zoom of a camera made without one; CvxG.init sets the game's

  double scaleX = 0;       // zoom applied, set only by setScale
  double scaleY = 0;
  double totalScaleX = 0;  // scaleX times the scale mode's factor
  double totalScaleY = 0;
  math::CvxPoint::Ptr scroll;   // the world point shown at camera pixel (0, 0)
  uint32_t bgColor = 0;         // 0xAARRGGBB the frame loop clears to; from the front end when made
  bool useBgAlphaBlending = false;
  // The camera's root on the game object, centred on the camera's rectangle; the front end places it.
  std::shared_ptr<lumo::display::Sprite> flashSprite;
  bool pixelPerfectRender = false;  // whole-pixel rendering unless an object decides; true in blit mode
  // The visible part in camera pixels: left, top, right and bottom edges,
  // measured against the initial zoom, so zooming scales about the centre.
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;   // size of the view in game pixels
  double viewHeight = 0;
  math::CvxPoint::Ptr _flashOffset;  // from the camera's top-left corner to the centre of its sprite
  double initialZoom = 1;            // never changes after construction
  std::shared_ptr<lumo::display::Sprite> _scrollRect;  // clips everything to the camera's rectangle
  std::shared_ptr<lumo::display::Sprite> canvas;       // tile mode: the batches render into its graphics

  // A width or height of 0 or less gives the game's; a zoom of 0 gives defaultZoom.
  void init(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  void destroy() override;
  bool set_visible(bool value) override;  // the sprite shows or hides with the camera

  double get_x() const { return x; }
  double get_y() const { return y; }
  double set_x(double value);
  double set_y(double value);
  int32_t get_width() const { return width; }
  int32_t get_height() const { return height; }
  int32_t set_width(int32_t value);   // ignores 0 or less and the current size; answers the value given
  int32_t set_height(int32_t value);
  double get_zoom() const { return zoom; }
  double set_zoom(double value);      // 0 gives defaultZoom; answers the zoom in force
  uint32_t get_color() const { return color; }
  uint32_t set_color(uint32_t value);  // tints what the camera shows; its alpha byte is not used

  void setScale(double x, double y);  // announces the change through CvxG.cameras.cameraResized
  void onResize();                    // after the scale mode has measured the window
  void updateFlashOffset();
  void updateFlashSpritePosition();
  void updateScrollRect();
  void updateInternalSpritePositions();

  // One frame handed over by a sprite: a quad of its graphic's batch in tile
  // mode, painted through the matrix into the buffer in blit mode.
  virtual void drawPixels(const std::shared_ptr<graphics::frames::CvxFrame>& frame,
                          const std::shared_ptr<lumo::display::BitmapData>& pixels, const lumo::geom::Matrix& matrix,
                          const std::shared_ptr<lumo::geom::ColorTransform>& transform = nullptr,
                          std::optional<lumo::display::BlendMode> blend = std::nullopt, bool smoothing = false,
                          const std::shared_ptr<graphics::tile::CvxGraphicsShader>& shader = nullptr);
  // Blit mode's plain copy of a sprite's pixels (or frame) to a point of the buffer.
  virtual void copyPixels(const std::shared_ptr<graphics::frames::CvxFrame>& frame,
                          const std::shared_ptr<lumo::display::BitmapData>& pixels,
                          const lumo::geom::Rectangle& sourceRect, const lumo::geom::Point& destPoint,
                          const std::shared_ptr<lumo::geom::ColorTransform>& transform = nullptr,
                          std::optional<lumo::display::BlendMode> blend = std::nullopt, bool smoothing = false,
                          const std::shared_ptr<graphics::tile::CvxGraphicsShader>& shader = nullptr);

protected:
  double x = 0;  // left edge on the game screen, in game pixels
  double y = 0;
  int32_t width = 0;
  int32_t height = 0;
  double zoom = 0;
  uint32_t color = 0xFFFFFFFF;

private:
  void updateViewX();
  void updateViewY();
  void announceResize();
};

} // namespace corvexa
