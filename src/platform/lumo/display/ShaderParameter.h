#pragma once
// A shader's attribute or uniform: `value` is an array (one value per corner for attributes,
// element 0 for uniforms), shared with whoever set it.
#include <memory>
#include <string>

#include "runtime/Array.h"
#include "runtime/Object.h"

namespace lumo::display {

class ShaderParameterBase : public runtime::Object {
  friend runtime::Access;

protected:
  ShaderParameterBase() = default;

public:
  std::string name;
};

template <class T>
class ShaderParameter : public ShaderParameterBase {
  friend runtime::Access;

protected:
  ShaderParameter() = default;

public:
  std::shared_ptr<runtime::Array<T>> value;

  void init(std::string parameterName = "") { name = std::move(parameterName); }
};

} // namespace lumo::display
