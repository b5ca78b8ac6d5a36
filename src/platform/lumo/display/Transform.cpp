/*
 * Reads and writes a display object's scale, position and colour through a weak pointer, so
 * holding a Transform does not keep the object alive. Each call locks the owner first; once it is
 * gone, reads return a newly made value and writes do nothing.
 */
#include "lumo/display/Transform.h"

#include "lumo/display/DisplayObject.h"
#include "runtime/Make.h"

namespace lumo::display {

void Transform::init(const std::shared_ptr<DisplayObject>& owner) {
  runtime::Object::init();
  owner_ = owner;
}

std::shared_ptr<geom::ColorTransform> Transform::get_colorTransform() const {
  auto copy = runtime::make<geom::ColorTransform>();
  if (auto owner = owner_.lock()) copy->copyFrom(owner->_colorTransform());
  return copy;
}

void Transform::set_colorTransform(const geom::ColorTransform& value) {
  if (auto owner = owner_.lock()) owner->_setColorTransform(value);
}

std::shared_ptr<geom::Matrix> Transform::get_matrix() const {
  auto matrix = runtime::make<geom::Matrix>();
  if (auto owner = owner_.lock())
    matrix->setTo(owner->get_scaleX(), 0, 0, owner->get_scaleY(), owner->get_x(), owner->get_y());
  return matrix;
}

void Transform::set_matrix(const geom::Matrix& value) {
  auto owner = owner_.lock();
  if (!owner) return;
  // value.b and value.c are dropped, so a matrix with rotation or skew reads back with zeros
  // there.
  owner->set_scaleX(value.a);
  owner->set_scaleY(value.d);
  owner->set_x(value.tx);
  owner->set_y(value.ty);
}

} // namespace lumo::display
