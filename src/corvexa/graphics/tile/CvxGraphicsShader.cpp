/*
 * Prepares the quad shader by choosing its program texts, running the base init, then creating and
 * declaring its parameters.
 */
#include "corvexa/graphics/tile/CvxGraphicsShader.h"

#include "runtime/Make.h"

namespace corvexa::graphics::tile {

void CvxGraphicsShader::init() {
  // The texts are settled before the base init runs, so it finds them in place.
  if (glFragmentSource.empty()) glFragmentSource = fragmentSource;
  if (glVertexSource.empty()) glVertexSource = vertexSource;
  GraphicsShader::init();
  alpha = runtime::make<lumo::display::ShaderParameter<double>>("alpha");
  colorMultiplier = runtime::make<lumo::display::ShaderParameter<double>>("colorMultiplier");
  colorOffset = runtime::make<lumo::display::ShaderParameter<double>>("colorOffset");
  hasColorTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasColorTransform");
  hasTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasTransform");
  // Declaring hands the base the same parameter objects that batches later write to.
  _declareParameter(alpha);
  _declareParameter(colorMultiplier);
  _declareParameter(colorOffset);
  _declareParameter(hasColorTransform);
  _declareParameter(hasTransform);
}

} // namespace corvexa::graphics::tile
