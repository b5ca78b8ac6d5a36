/*
 * Gives a shader five named parameters and fills them for a batch of quads. init has to run before
 * prepare, which writes through the parameter objects that init makes and through the bitmap
 * parameter of the base class.
 */
#include "platform/support/QuadShader.h"

#include "runtime/Make.h"

namespace support {

void QuadShader::init() {
  glVertexSource = quadVertexSource;
  glFragmentSource = quadFragmentSource;
  GraphicsShader::init();
  alpha = runtime::make<lumo::display::ShaderParameter<double>>("alpha");
  colorMultiplier = runtime::make<lumo::display::ShaderParameter<double>>("colorMultiplier");
  colorOffset = runtime::make<lumo::display::ShaderParameter<double>>("colorOffset");
  hasColorTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasColorTransform");
  hasTransform = runtime::make<lumo::display::ShaderParameter<bool>>("hasTransform");
  _declareParameter(alpha);
  _declareParameter(colorMultiplier);
  _declareParameter(colorOffset);
  _declareParameter(hasColorTransform);
  _declareParameter(hasTransform);
}

void QuadShader::prepare(const std::shared_ptr<lumo::display::BitmapData>& bitmapData, bool linear,
                         std::shared_ptr<runtime::Array<double>> alphas, bool colored,
                         std::shared_ptr<runtime::Array<double>> multipliers,
                         std::shared_ptr<runtime::Array<double>> offsets) {
  bitmap->input = bitmapData;
  bitmap->filter = linear ? lumo::display::ShaderFilter::LINEAR : lumo::display::ShaderFilter::NEAREST;
  alpha->value = std::move(alphas);
  // When colored is false, arrays from an earlier call stay in place and only hasColorTransform
  // changes to false.
  if (colored) {
    colorMultiplier->value = std::move(multipliers);
    colorOffset->value = std::move(offsets);
  }
  // The flag arrays are made on first use and kept, so later calls overwrite element 0, whereas
  // the alpha array is replaced on each call.
  if (!hasTransform->value) hasTransform->value = std::make_shared<runtime::Array<bool>>();
  hasTransform->value->set(0, true);
  if (!hasColorTransform->value) hasColorTransform->value = std::make_shared<runtime::Array<bool>>();
  hasColorTransform->value->set(0, colored);
}

} // namespace support
