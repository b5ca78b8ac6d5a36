/*
 * Steers an object from node to node by setting its velocity. Each update measures the distance to
 * the current node, lets advancePath snap and pick the next one when this step would overshoot,
 * and then has calculateVelocity aim at it. Reaching a stopping end goes through onEnd, and the
 * same update then cancels the path. All paths share one scratch point, so takePosition must run
 * before anything reads the position.
 */
#include "corvexa/util/CvxPath.h"

#include <cmath>

#include "corvexa/CvxObject.h"
#include "corvexa/util/CvxDestroyUtil.h"

namespace corvexa::util {

const CvxPath::Point& CvxPath::_point() {
  static const Point point = math::CvxPoint::get();
  return point;
}

void CvxPath::init(const Nodes& nodes) {
  // The list is copied, so emptying it in destroy leaves the caller's array as it was, though the
  // points in it are shared.
  _nodes = std::make_shared<runtime::Array<Point>>(nodes ? nodes->vector() : std::vector<Point>{});
}

void CvxPath::takePosition(CvxObject& moved) {
  _point()->set(moved.get_x(), moved.get_y());
  if (!autoCenter) return;
  _point()->set_x(_point()->x + moved.get_width() * 0.5);
  _point()->set_y(_point()->y + moved.get_height() * 0.5);
}

void CvxPath::update(double elapsed) {
  std::shared_ptr<CvxObject> moved = object.lock();
  if (!moved) return;
  // The flag is saved only once per takeover; reading it again later would save the true written
  // here and lose the object's own value.
  if (_firstUpdate) {
    _wasObjectImmovable = moved->get_immovable();
    moved->set_immovable(true);
    _firstUpdate = false;
  }
  takePosition(*moved);
  Point node = _nodes ? _nodes->get(nodeIndex) : nullptr;
  if (!node) return;  // an empty path has nowhere to go
  const math::CvxPoint& position = *_point();
  double deltaX = node->x - position.x;
  double deltaY = node->y - position.y;
  double distance;
  if ((_mode & HORIZONTAL_ONLY) != 0) {
    distance = std::fabs(deltaX);
  } else if ((_mode & VERTICAL_ONLY) != 0) {
    distance = std::fabs(deltaY);
  } else {
    distance = std::sqrt(deltaX * deltaX + deltaY * deltaY);
  }
  // At speed 100 and elapsed 0.016 a step covers 1.6 pixels, so a node 1.5 away is snapped to. At
  // speed 0 this never holds.
  if (distance < speed * elapsed) node = advancePath(true);

  moved = object.lock();  // onComplete may have taken the object away
  if (!moved || speed == 0 || !node) return;
  // The snap has moved the object, and onComplete may have overwritten the scratch point. position
  // refers to that point, so this refreshes it too.
  takePosition(*moved);
  if (std::fabs(position.x - node->x) <= 0.0000001 && std::fabs(position.y - node->y) <= 0.0000001) {
    moved->velocity->set(0, 0);
  } else {
    calculateVelocity(node, (_mode & HORIZONTAL_ONLY) != 0, (_mode & VERTICAL_ONLY) != 0);
  }
  node->putIfWeak();
  if (_autoRotate) {
    moved->angularVelocity = 0;
    moved->angularAcceleration = 0;
    moved->set_angle(angle);
  }
  if (finished) cancel();
}

CvxPath::Point CvxPath::advancePath(bool snap) {
  if (snap) {
    Point oldNode = _nodes ? _nodes->get(nodeIndex) : nullptr;
    std::shared_ptr<CvxObject> moved = object.lock();
    if (oldNode && moved) {
      if ((_mode & VERTICAL_ONLY) == 0) {
        moved->set_x(oldNode->x);
        // With node x 100 and width 20 the object's x becomes 90, which puts its centre on the
        // node.
        if (autoCenter) moved->set_x(moved->get_x() - moved->get_width() * 0.5);
      }
      if ((_mode & HORIZONTAL_ONLY) == 0) {
        moved->set_y(oldNode->y);
        if (autoCenter) moved->set_y(moved->get_y() - moved->get_height() * 0.5);
      }
    }
  }
  nodeIndex += _inc;
  int32_t count = _nodes ? _nodes->length() : 0;
  auto lastOr0 = [](int32_t index) { return index < 0 ? 0 : index; };
  bool complete = false;
  if ((_mode & BACKWARD) != 0) {
    if (nodeIndex < 0) {
      nodeIndex = 0;
      onEnd();
      complete = true;
    }
  } else if ((_mode & LOOP_FORWARD) != 0) {
    if (nodeIndex >= count) {
      nodeIndex = 0;
      complete = true;
    }
  } else if ((_mode & LOOP_BACKWARD) != 0) {
    if (nodeIndex < 0) {
      nodeIndex = lastOr0(count - 1);
      complete = true;
    }
  } else if ((_mode & BACK_AND_FORTH) != 0) {
    if (_inc > 0 && nodeIndex >= count) {
      // With three nodes the index goes 0, 1, 2, then 3 turns into 1, so the end node is not
      // visited twice in a row. A single node gives -1, raised to 0.
      nodeIndex = lastOr0(count - 2);
      _inc = -_inc;
      complete = true;
    } else if (_inc <= 0 && nodeIndex < 0) {
      nodeIndex = count <= 1 ? lastOr0(count - 1) : 1;
      _inc = -_inc;
      complete = true;
    }
  } else if (nodeIndex >= count) {
    nodeIndex = count - 1;
    onEnd();
    complete = true;
  }
  // Called after the index and the end state are settled, so the callback sees the path as it will
  // continue.
  if (complete && onComplete) onComplete(sharedAs<CvxPath>());
  return _nodes ? _nodes->get(nodeIndex) : nullptr;
}

void CvxPath::calculateVelocity(const Point& node, bool horizontalOnly, bool verticalOnly) {
  std::shared_ptr<CvxObject> moved = object.lock();
  if (!moved) return;
  math::CvxPoint& velocity = *moved->velocity;
  const math::CvxPoint& position = *_point();
  double s = speed;
  if (horizontalOnly || position.y == node->y) {
    velocity.set_x(node->x > position.x ? s : -s);
    angle = velocity.x < 0 ? -90 : 90;
    if (!horizontalOnly) velocity.set_y(0);
  } else if (verticalOnly || position.x == node->x) {
    velocity.set_y(node->y > position.y ? s : -s);
    angle = velocity.y < 0 ? 0 : 180;
    if (!verticalOnly) velocity.set_x(0);
  } else {
    // Angle 0 points up, as in the branches above: an upward velocity of length s is turned about
    // the origin by this angle.
    angle = _point()->angleBetween(node);
    velocity.set(0, -s);
    velocity.rotate(math::CvxPoint::getWeak(0, 0), angle);
  }
}

void CvxPath::onEnd() {
  finished = true;
  active = false;
  // Tests whether a flag was saved, not its value. The reset below makes a second call, as from
  // cancel after an end, leave the object's flag alone.
  if (_wasObjectImmovable) {
    if (auto moved = object.lock()) moved->set_immovable(*_wasObjectImmovable);
  }
  _wasObjectImmovable.reset();
}

std::shared_ptr<CvxPath> CvxPath::cancel() {
  onEnd();
  if (auto moved = object.lock()) moved->velocity->set(0, 0);
  return sharedAs<CvxPath>();
}

void CvxPath::destroy() {
  CvxDestroyUtil::putArray(_nodes);
  _nodes = nullptr;
  object.reset();
  onComplete = nullptr;
}

} // namespace corvexa::util
