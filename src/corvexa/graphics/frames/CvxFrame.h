#pragma once
// One region of a cached graphic as a sprite shows it: where it lies in the
// graphic, the size of the image it was cut from and where it sits in it,
// how it is stored (turned or mirrored), its texture coordinates, and two
// cached transforms: the blit matrix (graphic pixels to the source-size box)
// and the tile matrix (region pixels to that box).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/math/CvxMatrix.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "lumo/display/BitmapData.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Object.h"

namespace corvexa::graphics {
class CvxGraphic;
}

namespace corvexa::graphics::frames {

// The quarter turn that shows a stored region upright; any value but NONE counts as turned.
using CvxFrameRotation = int32_t;
struct CvxFrameAngle {
  static constexpr CvxFrameRotation NONE = 0;
  static constexpr CvxFrameRotation ROTATE_90 = 90;
  static constexpr CvxFrameRotation ROTATE_NEG_90 = -90;
};

using CvxFrameKind = int32_t;
struct CvxFrameType {
  static constexpr CvxFrameKind NORMAL = 0;
  static constexpr CvxFrameKind BLANK = 2;  // paints and draws nothing
};

class CvxFrame : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxFrame() = default;

public:
  using Ptr = std::shared_ptr<CvxFrame>;
  using Bitmap = std::shared_ptr<lumo::display::BitmapData>;
  using Matrix6 = std::array<double, 6>;  // a, b, c, d, tx, ty

  std::shared_ptr<lumo::geom::Point> point1;      // scratch: paint's destination when none is given
  std::shared_ptr<lumo::geom::Point> point2;      // scratch: destination of the copy and of the turned paint
  std::shared_ptr<lumo::geom::Rectangle> rect;    // scratch: cleared, copied from or clipped to
  std::shared_ptr<math::CvxMatrix> matrix;        // scratch matrix
  std::optional<std::string> name;                // within its collection
  math::CvxRect::Ptr frame;                       // the region in the graphic; written through set_frame
  math::CvxRect::Ptr uv;                          // left, top, right, bottom edges over the graphic's size
  std::weak_ptr<CvxGraphic> parent;               // the graphic owns the collections that own frames
  CvxFrameRotation angle = CvxFrameAngle::NONE;   // turn of the stored region
  bool flipX = false;                             // the stored region is mirrored
  bool flipY = false;
  math::CvxPoint::Ptr sourceSize;                 // the whole source image
  math::CvxPoint::Ptr offset;                     // the region's top-left corner in the source image
  CvxFrameKind type = CvxFrameType::NORMAL;
  std::optional<Matrix6> tileMatrix;              // tile mode only
  std::optional<Matrix6> blitMatrix;

  void init(const std::shared_ptr<CvxGraphic>& parent = nullptr, CvxFrameRotation angle = CvxFrameAngle::NONE,
            bool flipX = false, bool flipY = false);

  math::CvxRect::Ptr set_frame(math::CvxRect::Ptr value);  // also fills uv
  void cacheFrameMatrix();  // run again by whoever changes frame, offset or angle

  // The transform of a quad: region pixels to the (turned, mirrored) source-size box; identity in blit mode.
  math::CvxMatrix& prepareMatrix(math::CvxMatrix& mat, CvxFrameRotation rotation = CvxFrameAngle::NONE,
                                 bool flipX = false, bool flipY = false);
  math::CvxMatrix& prepareTransformedBlitMatrix(math::CvxMatrix& mat, CvxFrameRotation rotation = CvxFrameAngle::NONE,
                                                bool flipX = false, bool flipY = false);

  // Paints the frame upright at its place in its source-size box; a new bitmap when none is given.
  Bitmap paint(Bitmap bmd = nullptr, const std::shared_ptr<lumo::geom::Point>& point = nullptr,
               bool mergeAlpha = false, bool disposeIfBigger = false);
  Bitmap paintRotatedAndFlipped(Bitmap bmd = nullptr, const std::shared_ptr<lumo::geom::Point>& point = nullptr,
                                CvxFrameRotation rotation = CvxFrameAngle::NONE, bool flipX = false,
                                bool flipY = false, bool mergeAlpha = false, bool disposeIfBigger = false);

  // A frame showing only the part inside rect (in the source-size box); filled in place when given.
  Ptr clipTo(const math::CvxRect::Ptr& rect, Ptr target = nullptr);
  Ptr copyTo(Ptr target = nullptr);

  void destroy() override;

  std::shared_ptr<CvxGraphic> get_parent() const { return parent.lock(); }

private:
  Ptr prepareTarget(Ptr target);  // the target's parent and angle become ours, its rectangle goes back
  // The flip and turn steps shared by both matrix preparations.
  void rotateAndFlip(math::CvxMatrix& mat, CvxFrameRotation rotation, bool doFlipX, bool doFlipY);
  // Draws the parent through matrix, clipped to where the region lands.
  void drawThroughMatrix(const Bitmap& bmd);
};

// The matrix operations the frames and sprites apply after a matrix's current transform.
void rotateBy90(lumo::geom::Matrix& mat);      // (x, y) goes to (-y, x)
void rotateByNeg90(lumo::geom::Matrix& mat);   // (x, y) goes to (y, -x)
void copyMatrix6(lumo::geom::Matrix& mat, const CvxFrame::Matrix6& values);
CvxFrame::Matrix6 matrix6Of(const lumo::geom::Matrix& mat);

} // namespace corvexa::graphics::frames
