#pragma once
// The engine's quad shader as the platform sees it: the two GLSL 1.20 texts and the five
// parameters that a quad batch writes before each drawQuads.
#include <memory>

#include "lumo/display/GraphicsShader.h"

namespace support {

class QuadShader : public lumo::display::GraphicsShader {
public:
  std::shared_ptr<lumo::display::ShaderParameter<double>> alpha;
  std::shared_ptr<lumo::display::ShaderParameter<double>> colorMultiplier;
  std::shared_ptr<lumo::display::ShaderParameter<double>> colorOffset;
  std::shared_ptr<lumo::display::ShaderParameter<bool>> hasColorTransform;
  std::shared_ptr<lumo::display::ShaderParameter<bool>> hasTransform;

  void init();

  // Sets the input, filter, per-corner alpha (four per quad) and the two uniforms, as a batch does.
  void prepare(const std::shared_ptr<lumo::display::BitmapData>& bitmap, bool linear,
               std::shared_ptr<runtime::Array<double>> alphas, bool colored,
               std::shared_ptr<runtime::Array<double>> multipliers = nullptr,
               std::shared_ptr<runtime::Array<double>> offsets = nullptr);
};

} // namespace support
