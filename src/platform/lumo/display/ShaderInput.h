#pragma once
// A shader's texture input: the bitmap it samples and how.
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace lumo::display {

class BitmapData;

enum class ShaderFilter { LINEAR, NEAREST };

class ShaderInput : public runtime::Object {
  friend runtime::Access;

protected:
  ShaderInput() = default;

public:
  std::string name;
  std::shared_ptr<BitmapData> input;
  ShaderFilter filter = ShaderFilter::NEAREST;

  void init(std::string inputName = "") { name = std::move(inputName); }
};

} // namespace lumo::display
