#pragma once
// A batch of quads: per quad a region of a graphic's bitmap, a 2 × 3 transform
// onto the camera's canvas, an alpha and, in coloured batches, colour
// multipliers and offsets. Consecutive quads of one graphic form a run; runs of
// different graphics that draw alike share the batch, and one shader fill and
// one drawQuads draw the whole batch.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "corvexa/graphics/tile/CvxGraphicsShader.h"
#include "lumo/display/Graphics.h"

namespace lumo::display {
class BitmapData;
}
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
  using Quad = lumo::display::Graphics::Quad;
  using QuadRun = lumo::display::Graphics::QuadRun;

  CvxGraphicsShader::Ptr shader;  // null: the graphics' own, which all have one program
  // The graphics the quads sample, each once (`graphics` is the first), and
  // the runs of quads, each naming its graphic by its place in `sheets`.
  std::vector<std::shared_ptr<CvxGraphic>> sheets;
  std::vector<Quad> quads;
  std::vector<QuadRun> runs;

  // Empty, for the graphic; colour flags, blend and shader stay for the camera to set.
  void start(std::shared_ptr<CvxGraphic> graphic);
  // Makes the graphic the one the next quads sample; false when it would not
  // draw alike: it has no shader of this batch's program (without a batch shader)
  // or it is null, unless the batch's is too.
  bool useGraphic(const std::shared_ptr<CvxGraphic>& graphic);
  // useGraphic for the frame's graphic, locked only when it is new to the batch.
  bool useGraphicOf(const frames::CvxFrame& frame);
  // The frame's region through the matrix, from the graphic in use; a null transform is the identity.
  void addQuad(const frames::CvxFrame& frame, const lumo::geom::Matrix& matrix,
               const lumo::geom::ColorTransform* transform);
  // Hands the quads and runs over to the canvas (the batch is empty after it); nothing without quads.
  void render(CvxCamera& camera) override;
  // Empties the batch in place; the colour flags, blend and shader stay for the camera to set.
  void reset() override;

private:
  bool drawsAlike(const CvxGraphic& graphic) const;

  uint32_t current_ = 0;  // the graphic in use, in sheets
  std::vector<std::shared_ptr<lumo::display::BitmapData>> bitmaps_;  // of sheets, at render
};

} // namespace corvexa::graphics::tile
