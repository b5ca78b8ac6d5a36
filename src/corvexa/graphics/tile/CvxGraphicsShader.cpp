#include "corvexa/graphics/tile/CvxGraphicsShader.h"

#include "runtime/Make.h"

namespace corvexa::graphics::tile {

void CvxGraphicsShader::init() {
  if (glFragmentSource.empty()) glFragmentSource = fragmentSource;
  if (glVertexSource.empty()) glVertexSource = vertexSource;
  GraphicsShader::init();
  alpha = runtime::make<lumo::display::ShaderParameter<double>>("alpha");
  colorMultiplier = runtime::make<lumo::display::ShaderParameter<double>>("colorMultiplier");
  colorOffset = runtime::make<lumo::display::ShaderParameter<double>>("colorOffset");
  hasColorTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasColorTransform");
  hasTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasTransform");
  __declareParameter(alpha);
  __declareParameter(colorMultiplier);
  __declareParameter(colorOffset);
  __declareParameter(hasColorTransform);
  __declareParameter(hasTransform);
}

} // namespace corvexa::graphics::tile
