#include "lumo/display/GraphicsShader.h"

#include "runtime/Make.h"

namespace lumo::display {

void GraphicsShader::init() {
  runtime::Object::init();
  bitmap = runtime::make<ShaderInput>("bitmap");
  // Every shader with the quad shader's texts shares one program, so batches of different shader
  // objects can tell by the pointer that they draw alike.
  static const std::shared_ptr<const render::ShaderProgram> quadProgram =
      std::make_shared<const render::ShaderProgram>(render::ShaderProgram{quadVertexSource, quadFragmentSource});
  if (glVertexSource == quadProgram->vertexSource && glFragmentSource == quadProgram->fragmentSource)
    program_ = quadProgram;
  else
    program_ = std::make_shared<const render::ShaderProgram>(render::ShaderProgram{glVertexSource, glFragmentSource});
}

void GraphicsShader::_declareParameter(const std::shared_ptr<ShaderParameterBase>& parameter) {
  if (!parameter) return;
  bool replaced = false;
  for (auto& p : parameters_)
    if (p->name == parameter->name) {
      p = parameter;
      replaced = true;
      break;
    }
  if (!replaced) parameters_.push_back(parameter);
  quadParameters_ = {_parameter<bool>("hasTransform"), _parameter<bool>("hasColorTransform"), _parameter<double>("alpha"),
                     _parameter<double>("colorMultiplier"), _parameter<double>("colorOffset")};
}

} // namespace lumo::display
