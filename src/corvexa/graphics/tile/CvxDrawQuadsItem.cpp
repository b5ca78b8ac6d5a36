#include "corvexa/graphics/tile/CvxDrawQuadsItem.h"

#include <vector>

#include "corvexa/CvxCamera.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/graphics/frames/CvxFrame.h"
#include "lumo/display/Sprite.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "runtime/Exception.h"

namespace corvexa::graphics::tile {

namespace {

void setUniform(const CvxGraphicsShader::Parameter<bool>& parameter, bool value) {
  if (!parameter->value) parameter->value = std::make_shared<runtime::Array<bool>>();
  parameter->value->set(0, value);
}

// Values at the end, one by one: the arrays keep their capacity from frame to frame, so this is
// a compare and a store each, where a range insert takes the general road.
template <class... Values>
void append(std::vector<double>& values, Values... added) {
  (values.push_back(added), ...);
}

} // namespace

void CvxDrawQuadsItem::init() {
  runtime::Object::init();
  rects = std::make_shared<runtime::Array<double>>();
  transforms = std::make_shared<runtime::Array<double>>();
  alphas = std::make_shared<runtime::Array<double>>();
}

void CvxDrawQuadsItem::addQuad(const frames::CvxFrame& frame, const lumo::geom::Matrix& matrix,
                               const lumo::geom::ColorTransform* transform) {
  if (!frame.frame) runtime::throwNullAccess();
  const math::CvxRect& region = *frame.frame;
  append(rects->vector(), region.x, region.y, region.width, region.height);
  append(transforms->vector(), matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
  const double alpha = transform ? transform->alphaMultiplier : 1.0;
  append(alphas->vector(), alpha, alpha, alpha, alpha);
  if (!colored && !hasColorOffsets) return;
  if (!colorMultipliers) colorMultipliers = std::make_shared<runtime::Array<double>>();
  if (!colorOffsets) colorOffsets = std::make_shared<runtime::Array<double>>();
  std::vector<double>& multipliers = colorMultipliers->vector();
  std::vector<double>& offsets = colorOffsets->vector();
  for (int corner = 0; corner < 4; corner++) {
    if (transform) {
      append(multipliers, transform->redMultiplier, transform->greenMultiplier, transform->blueMultiplier, 1.0);
      append(offsets, transform->redOffset, transform->greenOffset, transform->blueOffset, transform->alphaOffset);
    } else {
      append(multipliers, 1.0, 1.0, 1.0, 1.0);
      append(offsets, 0.0, 0.0, 0.0, 0.0);
    }
  }
}

void CvxDrawQuadsItem::render(CvxCamera& camera) {
  if (rects->empty()) return;
  if (!graphics || !camera.canvas) runtime::throwNullAccess();
  const CvxGraphicsShader::Ptr& drawShader = shader ? shader : graphics->shader;
  if (!drawShader) runtime::throwNullAccess();
  drawShader->bitmap->input = graphics->get_bitmap();
  drawShader->bitmap->filter = camera.antialiasing || antialiasing ? lumo::display::ShaderFilter::LINEAR
                                                                   : lumo::display::ShaderFilter::NEAREST;
  drawShader->alpha->value = alphas;
  if (colored || hasColorOffsets) {
    drawShader->colorMultiplier->value = colorMultipliers;
    drawShader->colorOffset->value = colorOffsets;
  }
  setUniform(drawShader->hasTransform, true);
  setUniform(drawShader->hasColorTransform, colored || hasColorOffsets);
  lumo::display::Graphics& target = *camera.canvas->get_graphics();
  target.overrideBlendMode(blend);
  target.beginShaderFill(drawShader, nullptr);
  target.drawQuads(rects, nullptr, transforms);
  CvxDrawBaseItem::render(camera);
}

void CvxDrawQuadsItem::reset() {
  CvxDrawBaseItem::reset();
  rects->clear();
  transforms->clear();
  alphas->clear();
  if (colorMultipliers) colorMultipliers->clear();
  if (colorOffsets) colorOffsets->clear();
}

} // namespace corvexa::graphics::tile
