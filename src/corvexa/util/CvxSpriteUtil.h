#pragma once
// Vector shapes drawn into a sprite's bitmap through one shared off-screen
// surface: clear it, record the shape, render it into the pixels, mark the
// sprite dirty. The shared surface makes the calls non-reentrant.
#include <cstdint>
#include <memory>
#include <optional>

#include "lumo/display/BlendMode.h"
#include "lumo/display/Graphics.h"
#include "lumo/display/GraphicsStyles.h"
#include "lumo/display/Sprite.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Rectangle.h"

namespace corvexa {
class CvxSprite;
}

namespace corvexa::util {

// The outline of a shape; missing thickness, pixelHinting and miterLimit are written back as 1, false and 3.
struct LineStyleRecord {
  std::optional<uint32_t> color;  // 0xAARRGGBB; opaque black when missing (not written back)
  std::optional<double> thickness;
  std::optional<bool> pixelHinting;
  std::optional<lumo::display::LineScaleMode> scaleMode;
  std::optional<lumo::display::CapsStyle> capsStyle;
  std::optional<lumo::display::JointStyle> jointStyle;
  std::optional<double> miterLimit;
};

// How the surface is rendered into the pixels; a missing smoothing is written back as false.
struct DrawOptionsRecord {
  std::shared_ptr<lumo::geom::Matrix> matrix;
  std::shared_ptr<lumo::geom::ColorTransform> colorTransform;
  std::optional<lumo::display::BlendMode> blendMode;
  std::shared_ptr<lumo::geom::Rectangle> clipRect;
  std::optional<bool> smoothing;
};

class CvxSpriteUtil {
public:
  CvxSpriteUtil() = delete;

  static const std::shared_ptr<lumo::display::Sprite>& flashGfxSprite();  // never on the display list
  static const std::shared_ptr<lumo::display::Graphics>& flashGfx();

  // A fill colour of 0 starts no fill; any other (alpha 0 included) does.
  static std::shared_ptr<CvxSprite> drawRect(const std::shared_ptr<CvxSprite>& sprite, double x, double y, double width,
                                             double height, uint32_t fillColor = 0xFFFFFFFF,
                                             LineStyleRecord* lineStyle = nullptr,
                                             DrawOptionsRecord* drawStyle = nullptr);
  // Draws the surface over the sprite's pixels and marks the sprite dirty.
  static std::shared_ptr<CvxSprite> updateSpriteGraphic(const std::shared_ptr<CvxSprite>& sprite,
                                                        DrawOptionsRecord* drawStyle = nullptr);
};

} // namespace corvexa::util
