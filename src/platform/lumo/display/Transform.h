#pragma once
// A display object's transform as a value: reads give copies, writes store copies.
#include <memory>

#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "runtime/Object.h"

namespace lumo::display {

class DisplayObject;

class Transform : public runtime::Object {
  friend runtime::Access;

protected:
  Transform() = default;

public:
  void init(const std::shared_ptr<DisplayObject>& owner);

  std::shared_ptr<geom::ColorTransform> get_colorTransform() const;
  void set_colorTransform(const geom::ColorTransform& value);
  // translate(x, y) · scale(scaleX, scaleY); writing takes a, d, tx, ty (no rotation).
  std::shared_ptr<geom::Matrix> get_matrix() const;
  void set_matrix(const geom::Matrix& value);

private:
  std::weak_ptr<DisplayObject> owner_;
};

} // namespace lumo::display
