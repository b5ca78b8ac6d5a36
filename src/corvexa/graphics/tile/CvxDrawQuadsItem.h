#pragma once
// A batch of quads of one graphic: per quad a region of the graphic's bitmap,
// a 2 × 3 transform onto the camera's canvas, a corner alpha and, in coloured
// batches, colour multipliers and offsets. One shader fill and one drawQuads
// draw the whole batch.
#include <memory>

#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "corvexa/graphics/tile/CvxGraphicsShader.h"
#include "runtime/Array.h"

namespace lumo::geom {
class ColorTransform;
class Matrix;
}
namespace corvexa::graphics::frames {
class CvxFrame;
}

namespace corvexa::graphics::tile {

class CvxDrawQuadsItem : public CvxDrawBaseItem {
  friend runtime::Access;

protected:
  CvxDrawQuadsItem() = default;

public:
  using Ptr = std::shared_ptr<CvxDrawQuadsItem>;
  using Values = std::shared_ptr<runtime::Array<double>>;

  CvxGraphicsShader::Ptr shader;  // null: the graphic's own
  Values rects;       // x, y, width, height of the region, per quad
  Values transforms;  // a, b, c, d, tx, ty, per quad
  Values alphas;      // the alpha multiplier once per corner
  Values colorMultipliers;  // red, green, blue, 1 per corner; made when first needed
  Values colorOffsets;      // red, green, blue, alpha offset per corner; made when first needed

  void init();

  // The frame's region through the matrix; a null transform is the identity.
  void addQuad(const frames::CvxFrame& frame, const lumo::geom::Matrix& matrix,
               const lumo::geom::ColorTransform* transform);
  void render(CvxCamera& camera) override;  // nothing without quads
  // Empties the arrays in place; the colour flags, blend and shader stay for the camera to set.
  void reset() override;
};

} // namespace corvexa::graphics::tile
