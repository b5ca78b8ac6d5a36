#pragma once
// The shader every quad batch draws with: the premultiplied texel times the
// corner alpha, and for coloured batches the corner colour multipliers and
// offsets applied to the unpremultiplied colour. A holder of its two program
// texts and parameters; the batch sets the parameters again before each draw.
#include <memory>

#include "lumo/display/GraphicsShader.h"
#include "lumo/display/ShaderParameter.h"

namespace corvexa::graphics::tile {

class CvxGraphicsShader : public lumo::display::GraphicsShader {
  friend runtime::Access;

protected:
  CvxGraphicsShader() = default;

public:
  using Ptr = std::shared_ptr<CvxGraphicsShader>;
  template <class T>
  using Parameter = std::shared_ptr<lumo::display::ShaderParameter<T>>;

  Parameter<double> alpha;            // per corner
  Parameter<double> colorMultiplier;  // per corner, four components
  Parameter<double> colorOffset;      // per corner, four components on the 0…255 scale
  Parameter<bool> hasColorTransform;  // uniform: the batch carries colour data
  Parameter<bool> hasTransform;       // uniform: false returns the texel unchanged

  static constexpr const char* vertexSource = lumo::display::GraphicsShader::quadVertexSource;
  static constexpr const char* fragmentSource = lumo::display::GraphicsShader::quadFragmentSource;

  // Program texts a subclass has set before init are kept.
  void init();
};

} // namespace corvexa::graphics::tile
