#pragma once
// A shader fill: two program texts, a texture input `bitmap` and named parameters. Subclasses set
// the texts before calling init() and declare their parameters after it. A renderer takes the
// parameters it knows by name when drawQuads records a batch: "alpha", "colorMultiplier",
// "colorOffset" (per corner) and "hasTransform", "hasColorTransform" (uniforms).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lumo/display/ShaderInput.h"
#include "lumo/display/ShaderParameter.h"
#include "render/GraphicsData.h"
#include "render/QuadShaderSource.h"
#include "runtime/Object.h"

namespace lumo::display {

class GraphicsShader : public runtime::Object {
  friend runtime::Access;

protected:
  GraphicsShader() = default;

public:
  std::string glVertexSource;
  std::string glFragmentSource;
  std::shared_ptr<ShaderInput> bitmap;  // the fill's texture

  // The quad shader's texts, which the GL back end also draws bitmaps with.
  static constexpr const char* quadVertexSource = render::kQuadVertexSource;
  static constexpr const char* quadFragmentSource = render::kQuadFragmentSource;

  // Makes `bitmap` and fixes the program texts as they are now.
  void init();

  // The parameters drawQuads reads, found by name once per declaration rather than once per batch.
  struct QuadParameters {
    std::shared_ptr<ShaderParameter<bool>> hasTransform;
    std::shared_ptr<ShaderParameter<bool>> hasColorTransform;
    std::shared_ptr<ShaderParameter<double>> alpha;
    std::shared_ptr<ShaderParameter<double>> colorMultiplier;
    std::shared_ptr<ShaderParameter<double>> colorOffset;
  };

  // State below is read by tests and friends; not part of the interface.
  // A parameter declared under a name; a second declaration of the name replaces the first.
  void _declareParameter(const std::shared_ptr<ShaderParameterBase>& parameter);
  // The parameter of that name and value type, or null.
  template <class T>
  std::shared_ptr<ShaderParameter<T>> _parameter(const std::string& name) const {
    for (const auto& p : parameters_)
      if (p->name == name) return std::dynamic_pointer_cast<ShaderParameter<T>>(p);
    return nullptr;
  }
  const std::shared_ptr<const render::ShaderProgram>& _program() const { return program_; }
  const QuadParameters& _quadParameters() const { return quadParameters_; }

private:
  std::vector<std::shared_ptr<ShaderParameterBase>> parameters_;
  QuadParameters quadParameters_;
  std::shared_ptr<const render::ShaderProgram> program_;
};

} // namespace lumo::display
