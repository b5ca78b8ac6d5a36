#pragma once
// The engine's drawable object: shows one frame of a cached graphic, chosen by
// its animation controller, and hands it with a transform and a colour
// transform to each of its cameras. In blit mode (and when asked in tile
// mode) it keeps its own flipped and coloured pixels of the frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/CvxObject.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/graphics/CvxGraphicSource.h"
#include "corvexa/graphics/frames/CvxFrame.h"
#include "corvexa/math/CvxMatrix.h"
#include "corvexa/system/CvxAssets.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/BlendMode.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"

namespace corvexa::graphics::frames {
class CvxFramesCollection;
}
namespace corvexa::graphics::tile {
class CvxGraphicsShader;
}

namespace corvexa {

class CvxSprite : public CvxObject {
  friend runtime::Access;

protected:
  CvxSprite() = default;

public:
  using Ptr = std::shared_ptr<CvxSprite>;
  using Graphic = std::shared_ptr<graphics::CvxGraphic>;
  using Frame = graphics::frames::CvxFrame::Ptr;
  using Frames = std::shared_ptr<graphics::frames::CvxFramesCollection>;
  using Bitmap = std::shared_ptr<lumo::display::BitmapData>;
  using Blend = std::optional<lumo::display::BlendMode>;
  using Key = std::optional<std::string>;
  using Shader = std::shared_ptr<graphics::tile::CvxGraphicsShader>;

  static constexpr const char* DEFAULT_IMAGE = system::CvxAssets::DEFAULT_IMAGE;
  // Set once the default image failed to load: not tried again in this run.
  static inline bool defaultImageFailed;  // first value from CvxG::resetStatics

  // Drawing reads the fields from here to blend on every frame; they are kept together.
  math::CvxPoint::Ptr offset;  // subtracted from the position when drawn
  math::CvxPoint::Ptr scale;
  math::CvxPoint::Ptr origin;  // pivot of rotation and scaling, from the frame's top-left corner
  std::shared_ptr<animation::CvxAnimationController> animation;
  Bitmap framePixels;          // the current frame, flipped and coloured; see updateFramePixels
  std::shared_ptr<lumo::geom::ColorTransform> colorTransform;  // multipliers only
  Shader shader;               // in place of the graphic's
  double bakedRotationAngle = 0;  // above 0: the frames carry the rotation, the angle is not applied
  int32_t frameWidth = 0;      // of the current frame's source size
  int32_t frameHeight = 0;
  bool antialiasing = false;   // smooth sampling when drawn
  bool dirty = true;           // framePixels are out of date
  bool flipX = false;
  bool flipY = false;

  // State below is read by tests and friends; not part of the interface.
  Frame _frame;                // private copy of frame, clipped by clipRect: what is drawn
  std::shared_ptr<math::CvxMatrix> _matrix;             // work matrix of the transformed drawing
  double _sinAngle = 0;        // of angle, cached
  double _cosAngle = 1;
  bool _angleChanged = true;

protected:
  bool useFramePixels = true;
  double alpha = 1;
  Blend blend;                 // none: normal

public:
  int32_t numFrames = 0;       // of frames when they were set
  uint32_t color = 0xFFFFFF;   // tint; takes effect at the next updateColorTransform
  bool useColorTransform = false;

  void init(double x = 0, double y = 0, const graphics::CvxGraphicSource& simpleGraphic = nullptr);
  void initVars() override;

  // Graphic, frames and hitbox.
  virtual Ptr loadGraphic(const graphics::CvxGraphicSource& graphic, bool animated = false, int32_t frameWidth = 0,
                          int32_t frameHeight = 0, bool unique = false, Key key = std::nullopt);
  virtual Ptr makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF, bool unique = false,
                          Key key = std::nullopt);
  virtual void graphicLoaded() {}  // after every successful change of frames
  virtual void updateHitbox();     // hitbox from the scaled frame size, offset and origin centred
  virtual void resetHelpers();     // frame size, hitbox and origin from the current frame
  void checkEmptyFrame();          // the default image for a sprite without a drawable frame
  Bitmap updateFramePixels();      // remade only when dirty
  void update(double elapsed) override;
  void prefetchForUpdate() const override;
  void updateAnimation(double elapsed);
  void destroy() override;

  // Drawing.
  void draw() override;
  void prefetchForDraw() const override;
  bool isOnScreen(const Camera& camera = nullptr) override;
  bool isSimpleRender(const Camera& camera = nullptr);
  bool isSimpleRenderBlit(const Camera& camera = nullptr);  // unturned, unscaled, unblended and on whole pixels
  void drawSimple(const Camera& camera);
  void drawComplex(const Camera& camera);
  virtual void drawFrame(bool force = false);
  virtual void updateColorTransform();
  virtual void calcFrame(bool runInTileMode = false);  // the frame pixels, when the render mode needs them

  // Properties.
  bool get_useFramePixels() const { return useFramePixels; }
  bool set_useFramePixels(bool value);  // always true in blit mode
  virtual Bitmap get_pixels();
  virtual Bitmap set_pixels(Bitmap pixels);
  const Frame& get_frame() const { return frame; }
  virtual Frame set_frame(Frame value);  // null shows the first frame of frames
  const Frames& get_frames() const { return frames; }
  virtual Frames set_frames(Frames value);
  const Graphic& get_graphic() const { return graphic; }
  virtual Graphic set_graphic(Graphic value);  // counts the sprite as a user of the new graphic only
  double get_alpha() const { return alpha; }
  virtual double set_alpha(double value);      // bounded to 0 … 1
  const Blend& get_blend() const { return blend; }
  virtual Blend set_blend(Blend value);
  const math::CvxRect::Ptr& get_clipRect() const { return clipRect; }
  virtual math::CvxRect::Ptr set_clipRect(math::CvxRect::Ptr rect);  // rounded to whole numbers in place
  double set_angle(double value) override;

  // State below is read by tests and friends; not part of the interface.
  Graphic _frameGraphic;       // uncached graphic over framePixels (tile mode)
  std::shared_ptr<lumo::geom::Point> _flashPoint;       // destination of the blit drawing
  std::shared_ptr<lumo::geom::Rectangle> _flashRect;    // (0, 0, frameWidth, frameHeight)
  std::shared_ptr<lumo::geom::Rectangle> _flashRect2;   // (0, 0, graphic width, graphic height)
  std::shared_ptr<lumo::geom::Point> _flashPointZero;
  math::CvxPoint::Ptr _halfSize;

protected:
  Frame frame;                 // an element of frames
  Frames frames;
  Graphic graphic;
  math::CvxRect::Ptr clipRect; // the part of the frame shown, in frame coordinates

private:
  Ptr self() { return sharedAs<CvxSprite>(); }
  void drawPositionInto(math::CvxPoint& point, const CvxCamera& camera);  // screen position less the offset
  // The frame's, the sprite's and the animation's flips combined.
  void currentFlips(bool& fx, bool& fy) const {
    fx = _frame->flipX != flipX;
    fy = _frame->flipY != flipY;
    const animation::CvxAnimation* playing = animation ? animation->_curAnim.get() : nullptr;
    if (playing) {
      fx = fx != playing->flipX;
      fy = fy != playing->flipY;
    }
  }
};

} // namespace corvexa
