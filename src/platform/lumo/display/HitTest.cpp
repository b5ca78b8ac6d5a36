#include "lumo/display/HitTest.h"

#include "lumo/display/DisplayObjectContainer.h"
#include "lumo/display/Sprite.h"

namespace lumo::display {

namespace {

bool ownContentContains(const DisplayObject& object, double x, double y) {
  geom::Rectangle own;
  if (auto* sprite = dynamic_cast<const Sprite*>(&object)) own = sprite->get_graphics()->_bounds();
  else if (!dynamic_cast<const DisplayObjectContainer*>(&object)) own = object._contentBounds();
  return own.width > 0 && own.height > 0 && own.contains(x, y);
}

// The deepest object of the subtree under the point, mouseEnabled or not; parentWorld maps the
// object's parent space to stage space.
const DisplayObject* hitIn(const DisplayObject& object, const render::Affine& parentWorld, double stageX,
                           double stageY) {
  if (!object.get_visible()) return nullptr;
  const render::Affine world = object._localTransform().then(parentWorld);
  const render::Affine inverse = world.inverse();
  const double x = inverse.mapX(stageX, stageY);
  const double y = inverse.mapY(stageX, stageY);
  if (const geom::Rectangle* rect = object._scrollRect()) {
    // The clip is the rectangle at the object's origin, before the scroll shift.
    const double cx = x - rect->x;
    const double cy = y - rect->y;
    if (cx < 0 || cy < 0 || cx >= rect->width || cy >= rect->height) return nullptr;
  }
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
    const auto& children = container->_children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      const DisplayObject* hit = hitIn(**it, world, stageX, stageY);
      if (!hit) continue;
      if (!container->get_mouseChildren()) return object.get_mouseEnabled() ? &object : nullptr;
      if (hit->get_mouseEnabled()) return hit;
      // A child that does not take the pointer lets the objects below it have it.
    }
  }
  return ownContentContains(object, x, y) ? &object : nullptr;
}

} // namespace

std::shared_ptr<DisplayObject> hitTarget(const DisplayObjectContainer& root, double stageX, double stageY) {
  if (!root.get_visible()) return nullptr;
  const render::Affine world = root._worldTransform();
  for (auto it = root._children().rbegin(); it != root._children().rend(); ++it) {
    const DisplayObject* hit = hitIn(**it, world, stageX, stageY);
    if (hit && hit->get_mouseEnabled() && root.get_mouseChildren())
      return std::const_pointer_cast<DisplayObject>(hit->sharedAs<DisplayObject>());
  }
  return nullptr;
}

} // namespace lumo::display
