#pragma once
// The tween that moves numeric fields of any object reachable by name from
// their values at the end of the delay to the end values of a properties
// container whose field names are paths ("alpha", "scale.x").
#include <memory>
#include <string>

#include "corvexa/tweens/CvxTween.h"
#include "runtime/Array.h"
#include "runtime/Dyn.h"

namespace corvexa::tweens::misc {

class VarTween : public CvxTween {
  friend runtime::Access;

protected:
  VarTween() = default;

public:
  struct PropertyInfo {
    runtime::Dyn object;      // what holds the field: the root, or the value the path leads to
    std::string field;        // the path's last component
    runtime::Dyn startValue;  // the value read when the delay had passed; NaN until then
    double range = 0;         // the end value, then end value - start value
  };

  void init(Options options = nullptr, const std::shared_ptr<CvxTweenManager>& manager = nullptr);

  // Sets up and starts the tween; throws for a path that does not lead to an object.
  std::shared_ptr<VarTween> tween(const runtime::Dyn& object, const runtime::Dyn& properties, double duration);
  void initializeVars();
  void setStartValues();  // throws for a missing or non-numeric field

  void update(double elapsed) override;
  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  runtime::Dyn _object;      // the root the paths start from
  runtime::Dyn _properties;  // paths to end values
  std::shared_ptr<runtime::Array<PropertyInfo>> _propertyInfos;  // one per path, in container order
};

} // namespace corvexa::tweens::misc
