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
  std::vector<double>& r = rects->vector();
  r.insert(r.end(), {region.x, region.y, region.width, region.height});
  std::vector<double>& t = transforms->vector();
  t.insert(t.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
  double alpha = transform ? transform->alphaMultiplier : 1.0;
  std::vector<double>& a = alphas->vector();
  a.insert(a.end(), {alpha, alpha, alpha, alpha});
  if (!colored && !hasColorOffsets) return;
  if (!colorMultipliers) colorMultipliers = std::make_shared<runtime::Array<double>>();
  if (!colorOffsets) colorOffsets = std::make_shared<runtime::Array<double>>();
  std::vector<double>& multipliers = colorMultipliers->vector();
  std::vector<double>& offsets = colorOffsets->vector();
  for (int corner = 0; corner < 4; corner++) {
    if (transform) {
      multipliers.insert(multipliers.end(),
                         {transform->redMultiplier, transform->greenMultiplier, transform->blueMultiplier});
      offsets.insert(offsets.end(),
                     {transform->redOffset, transform->greenOffset, transform->blueOffset, transform->alphaOffset});
    } else {
      multipliers.insert(multipliers.end(), {1.0, 1.0, 1.0});
      offsets.insert(offsets.end(), {0.0, 0.0, 0.0, 0.0});
    }
    multipliers.push_back(1.0);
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
