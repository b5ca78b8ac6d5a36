#pragma once
// A viewport onto the world: its rectangle on the game screen, zoom, scroll
// and background colour, the display objects that show it, and everything
// sprites draw to it in a frame. In tile mode draws become quads batched in
// the draw stack and rendered into `canvas` at the end of the frame; in blit
// mode they paint at once into `buffer`.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/CvxBasic.h"
#include "corvexa/CvxCameraFollowStyle.h"
#include "corvexa/math/CvxMatrix.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/util/CvxAxes.h"
#include "lumo/display/BlendMode.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"

namespace lumo::display {
class Bitmap;
class BitmapData;
class Graphics;
class Sprite;
}
namespace lumo::geom {
class ColorTransform;
class Matrix;
class Point;
class Rectangle;
}

namespace corvexa {

class CvxObject;
class CvxSprite;
namespace graphics {
class CvxGraphic;
}
namespace graphics::frames {
class CvxFrame;
}
namespace graphics::tile {
class CvxDrawBaseItem;
class CvxDrawQuadsItem;
class CvxDrawTrianglesItem;
class CvxGraphicsShader;
}

class CvxCamera : public CvxBasic {
  friend runtime::Access;

protected:
  CvxCamera() = default;

public:
  using Bitmap = std::shared_ptr<lumo::display::BitmapData>;
  using Frame = std::shared_ptr<graphics::frames::CvxFrame>;
  using Shader = std::shared_ptr<graphics::tile::CvxGraphicsShader>;
  using ColorTransform = std::shared_ptr<lumo::geom::ColorTransform>;
  using Blend = std::optional<lumo::display::BlendMode>;
  using QuadsItem = std::shared_ptr<graphics::tile::CvxDrawQuadsItem>;
  using TrianglesItem = std::shared_ptr<graphics::tile::CvxDrawTrianglesItem>;
  using Filters = std::shared_ptr<runtime::Array<std::shared_ptr<runtime::Object>>>;
  using Effect = runtime::Callback<void()>;

  static inline double defaultZoom;  // the zoom of a camera made without one (CvxG::resetStatics: 1); CvxG.init sets the game's

  double scaleX = 0;       // zoom applied, set only by setScale
  double scaleY = 0;
  double totalScaleX = 0;  // scaleX times the scale mode's factor
  double totalScaleY = 0;
  std::optional<CvxCameraFollowStyle> style;  // none: the dead-zone rule
  std::shared_ptr<CvxObject> target;          // followed while set
  math::CvxPoint::Ptr targetOffset;           // added to the target's position before following
  double followLerp = 0;  // share of the distance to the goal closed per step at 60 steps a second
  math::CvxRect::Ptr deadzone;  // camera pixels the target may move in freely; none: centre on it
  // World edges the view may show; none: unbounded.
  std::optional<double> minScrollX;
  std::optional<double> maxScrollX;
  std::optional<double> minScrollY;
  std::optional<double> maxScrollY;
  math::CvxPoint::Ptr scroll;  // the world point shown at camera pixel (0, 0)
  Bitmap buffer;               // blit mode: what the camera paints into
  uint32_t bgColor = 0;        // 0xAARRGGBB the frame loop clears to; from the front end when made
  std::shared_ptr<CvxSprite> screen;  // blit mode: a sprite showing buffer
  bool useBgAlphaBlending = false;    // the clear blends bgColor over the old picture
  std::shared_ptr<lumo::display::Sprite> flashSprite;  // root; its origin is the centre of the camera's rectangle
  bool pixelPerfectRender = false;  // whole-pixel rendering unless an object decides; true in blit mode
  // The visible part in camera pixels: left, top, right and bottom edges,
  // measured against the initial zoom, so zooming scales about the centre.
  double viewOffsetX = 0;
  double viewOffsetY = 0;
  double viewOffsetWidth = 0;
  double viewOffsetHeight = 0;
  double viewWidth = 0;
  double viewHeight = 0;
  bool antialiasing = false;     // smooth scaling of everything drawn here
  math::CvxPoint::Ptr followLead;  // how far ahead of a moving sprite target, in steps of its motion
  bool filtersEnabled = true;
  double initialZoom = 1;            // never changes after construction
  std::shared_ptr<lumo::display::Sprite> canvas;        // tile mode: the batches render into its graphics

  // A width or height of 0 or less gives the game's; a zoom of 0 gives defaultZoom.
  void init(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double zoom = 0);

  void destroy() override;
  void update(double elapsed) override;  // follow, bounds, effects, then flashSprite's place and shake
  bool set_visible(bool value) override;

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
  uint32_t set_color(uint32_t value);  // tints what the camera shows; the alpha byte is not used

  void setScale(double x, double y);  // announces the change through CvxG.cameras.cameraResized
  void onResize();                    // after the scale mode has measured the window; moves flashSprite
  void updateFlashOffset();
  void updateFlashSpritePosition();
  void updateScrollRect();
  void updateInternalSpritePositions();
  void checkResize();  // blit mode: a buffer of the camera's size, and the blit matrix again
  // Tile mode draws a rectangle one pixel beyond the view on every side into
  // the graphics (canvas's when null), nothing at effect alpha 0; blit mode
  // blends the colour over the buffer, or replaces it without blend alpha.
  void fill(uint32_t color, bool blendAlpha = true, double fxAlpha = 1.0,
            const std::shared_ptr<lumo::display::Graphics>& graphics = nullptr);

  void updateFollow();
  void updateScroll();
  void updateFlash(double elapsed);
  void updateFade(double elapsed);
  void completeFade();
  void updateShake(double elapsed);
  void drawFX();  // the flash overlay, then the fade overlay

  // Draws the frame through the matrix: one quad (tile mode; pixels unused)
  // or at once into buffer (blit mode; frame and shader unused, no colour).
  // Virtual so that tests can record what sprites hand over.
  virtual void drawPixels(const Frame& frame, const Bitmap& pixels, const lumo::geom::Matrix& matrix,
                          const ColorTransform& transform = nullptr, Blend blend = std::nullopt, bool smoothing = false,
                          const Shader& shader = nullptr);
  // Draws the frame at the point; blit mode copies whole pixels cut by the
  // source rectangle (at or above the initial zoom).
  virtual void copyPixels(const Frame& frame, const Bitmap& pixels, const lumo::geom::Rectangle& sourceRect,
                          const lumo::geom::Point& destPoint, const ColorTransform& transform = nullptr,
                          Blend blend = std::nullopt, bool smoothing = false, const Shader& shader = nullptr);
  // The last batch when it has this key and takes the graphic (another graphic
  // that draws alike starts a run in it), else a new (or recycled) one on top of the stack.
  const QuadsItem& startQuadBatch(const std::shared_ptr<graphics::CvxGraphic>& graphic, bool colored,
                                  bool hasColorOffsets = false, Blend blend = std::nullopt, bool smooth = false,
                                  const Shader& shader = nullptr);
  void clearDrawStack();  // every batch back to its free list
  void render();          // every batch of the stack in order

  // State below is read by tests and friends; not part of the interface.
  // Where objects without cameras of their own draw; set by the camera front
  // end, swapped by a drawing group for the length of its draw.
  static inline std::shared_ptr<CvxCameraList> _defaultCameras;
  // Free lists of batches, shared by all cameras, linked through nextTyped; they only grow.
  static inline QuadsItem _storageTilesHead;
  static inline TrianglesItem _storageTrianglesHead;
  std::shared_ptr<math::CvxMatrix> _blitMatrix;  // blit mode: camera pixels to buffer pixels below the initial zoom
  bool _useBlitMatrix = false;
  std::shared_ptr<lumo::geom::Rectangle> _flashRect;  // the whole buffer, for blit fills
  std::shared_ptr<lumo::geom::Point> _flashPoint;     // where blit fills go: (0, 0)
  math::CvxPoint::Ptr _flashOffset;  // from the camera's top-left corner to flashSprite, in stage pixels
  uint32_t _fxFlashColor = 0;        // an alpha byte of 0 counts as 255
  double _fxFlashDuration = 0;
  Effect _fxFlashComplete;
  double _fxFlashAlpha = 0;          // strength of the flash; none at 0 or less
  uint32_t _fxFadeColor = 0;         // an alpha byte of 0 counts as 255
  math::CvxPoint::Ptr _lastTargetPosition;  // made at the first lead step
  math::CvxPoint::Ptr _scrollTarget;        // the goal of a dead-zone follow
  double _fxFadeDuration = 0;
  bool _fxFadeIn = false;            // the fade's strength falls towards 0 instead of rising to 1
  Effect _fxFadeComplete;
  bool _fxFadeCompleted = true;      // no fade running
  double _fxFadeAlpha = 0;
  double _fxShakeIntensity = 0;      // largest offset as a share of the camera's size
  double _fxShakeDuration = 0;       // remaining seconds; none at 0 or less
  Effect _fxShakeComplete;
  util::CvxAxes _fxShakeAxes = util::CvxAxes::XY;
  math::CvxPoint::Ptr _point;        // scratch point of updateFollow
  Filters _filters;                  // flashSprite's filters while filtersEnabled
  Bitmap _fill;                      // blit mode: scratch image of blended fills
  std::shared_ptr<lumo::display::Bitmap> _flashBitmap;  // blit mode: shows buffer
  std::shared_ptr<lumo::display::Sprite> _scrollRect;   // clips to the camera's rectangle
  math::CvxRect::Ptr _bounds;        // kept and released, never read
  std::shared_ptr<math::CvxMatrix> _helperMatrix;       // scratch of the draw calls
  std::shared_ptr<lumo::geom::Point> _helperPoint;      // scratch of blit copies

  // The draw stack: started batches in order from _headOfDrawStack through
  // `next`; the same batches by kind, newest first, through nextTyped.
  std::shared_ptr<graphics::tile::CvxDrawBaseItem> _currentDrawItem;
  std::shared_ptr<graphics::tile::CvxDrawBaseItem> _headOfDrawStack;
  QuadsItem _headTiles;
  TrianglesItem _headTriangles;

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
  void rebuildBlitMatrix();
  void announceResize();
  void drawOverlay(uint32_t color, double strength);
  // startQuadBatch for the frame's graphic, which is locked only when it is new to the batch.
  const QuadsItem& startFrameBatch(const graphics::frames::CvxFrame& frame, bool colored, bool hasColorOffsets,
                                   Blend blend, bool smooth, const Shader& shader);
  bool headTilesMatch(bool colored, bool hasColorOffsets, Blend blend, bool smooth, const Shader& shader) const;
  const QuadsItem& pushQuadBatch(std::shared_ptr<graphics::CvxGraphic> graphic, bool colored, bool hasColorOffsets,
                                 Blend blend, bool smooth, const Shader& shader);
};

} // namespace corvexa
