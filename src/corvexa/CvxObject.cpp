/*
 * Moves a world object and places it on a camera's screen. Each update records the old position in
 * last, runs an active path, integrates rotation and then both axes, and finally moves the contact
 * flags to wasTouching. Motion and writes by name change the position through virtual setters, so
 * a subclass can react to both. The points are taken from pools in init and initVars and given
 * back in destroy, so updates and screen queries need an object that is initialised and not yet
 * destroyed.
 */
#include "corvexa/CvxObject.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/math/CvxVelocity.h"
#include "corvexa/util/CvxPath.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Dyn.h"
#include "runtime/Exception.h"
#include "runtime/Number.h"
#include "runtime/Prefetch.h"

namespace corvexa {

namespace {

// Objects are not used after destroy; one that is fails loudly here.
template <class T>
T& need(const std::shared_ptr<T>& pointer) {
  if (!pointer) runtime::throwNullAccess();
  return *pointer;
}

} // namespace

// The order matters: initVars copies x and y into last, so the position must be stored first. The
// setters are virtual and run before initVars, so an override of one must not rely on velocity,
// scrollFactor or other points made there.
void CvxObject::init(double x, double y, double width, double height) {
  _rect = math::CvxRect::get(0, 0, 0, 0);
  _point = math::CvxPoint::get(0, 0);
  CvxBasic::init();
  set_x(x);
  set_y(y);
  set_width(width);
  set_height(height);
  initVars();
}

void CvxObject::initVars() {
  corvexaType = CvxType::OBJECT;
  // Starts equal to the position, so an object that has not been updated yet shows no
  // displacement.
  last = math::CvxPoint::get(x, y);
  scrollFactor = math::CvxPoint::get(1, 1);
  pixelPerfectPosition = defaultPixelPerfectPosition;
  velocity = math::CvxPoint::get(0, 0);
  acceleration = math::CvxPoint::get(0, 0);
  drag = math::CvxPoint::get(0, 0);
  maxVelocity = math::CvxPoint::get(10000, 10000);
}

void CvxObject::destroy() {
  CvxBasic::destroy();
  using util::CvxDestroyUtil;
  velocity = CvxDestroyUtil::put(velocity);
  acceleration = CvxDestroyUtil::put(acceleration);
  drag = CvxDestroyUtil::put(drag);
  maxVelocity = CvxDestroyUtil::put(maxVelocity);
  scrollFactor = CvxDestroyUtil::put(scrollFactor);
  last = CvxDestroyUtil::put(last);
  _point = CvxDestroyUtil::put(_point);
  _rect = CvxDestroyUtil::put(_rect);
}

void CvxObject::update(double elapsed) {
  // Taken before the path and the motion step, so x - last.x is the distance covered by both.
  need(last).assign(x, y);
  if (path && path->active) path->update(elapsed);
  if (moves) updateMotion(elapsed);
  // Contacts recorded since the previous update move to wasTouching, and touching starts empty for
  // the contacts of this step. Clearing first would lose them.
  wasTouching = touching;
  touching = NONE;
}

// These are the points that update and updateMotion go through; a point added to the motion step
// belongs here too.
void CvxObject::prefetchForUpdate() const {
  runtime::prefetchObject(last.get());
  runtime::prefetchObject(velocity.get());
  runtime::prefetchObject(acceleration.get());
  runtime::prefetchObject(drag.get());
  runtime::prefetchObject(maxVelocity.get());
}

void CvxObject::prefetchForDraw() const {
  runtime::prefetchObject(scrollFactor.get());
  runtime::prefetchObject(_point.get());
}

namespace {

// One axis of a point with its own setters: both half steps as the setters would store them,
// written only when they change the bits, so a steady velocity leaves its line clean.
double stepPlainAxis(double& velocity, double change, double elapsed) {
  // Moving by the mean of the old and new velocity keeps the distance nearly independent of the
  // step length. With velocity 100, change 200 and elapsed 0.5, half is 50, mean 150 and next 200;
  // the axis moves 75.
  const double half = (change - velocity) * 0.5;
  const double mean = velocity + half;
  const double next = mean + half;
  // Comparing bits rather than values still stores a change from 0.0 to -0.0, and does not rewrite
  // an unchanged NaN, which would compare unequal to itself.
  if (std::bit_cast<uint64_t>(next) != std::bit_cast<uint64_t>(velocity)) velocity = next;
  return mean * elapsed;
}

} // namespace

void CvxObject::updateMotion(double elapsed) {
  using math::CvxVelocity;
  double change = CvxVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed);
  // The angle uses the same mean: going from 0 to 90 degrees per second in a step of 1 second
  // turns it by 45 degrees and leaves angularVelocity at 90.
  double half = (change - angularVelocity) * 0.5;
  angularVelocity += half;
  set_angle(angle + angularVelocity * elapsed);
  angularVelocity += half;

  math::CvxPoint& v = need(velocity);
  const math::CvxPoint& a = need(acceleration);
  const math::CvxPoint& d = need(drag);
  const math::CvxPoint& max = need(maxVelocity);

  // In both branches the new x velocity is stored before set_x runs, and y is computed after it.
  // An override of set_x therefore sees the finished x velocity, and what it does to v.y counts in
  // this step.
  if (v.hasOwnSetters()) {
    set_x(x + stepPlainAxis(v.x, CvxVelocity::computeVelocity(v.x, a.x, d.x, max.x, elapsed), elapsed));
    set_y(y + stepPlainAxis(v.y, CvxVelocity::computeVelocity(v.y, a.y, d.y, max.y, elapsed), elapsed));
    return;
  }

  // A point that reports its changes sees every half step, as it always has.
  change = CvxVelocity::computeVelocity(v.x, a.x, d.x, max.x, elapsed);
  half = (change - v.x) * 0.5;
  v.set_x(v.x + half);
  // Read back from the point instead of computed from half, so a setter that adjusts the value
  // also decides the movement.
  double movement = v.x * elapsed;
  v.set_x(v.x + half);
  set_x(x + movement);

  change = CvxVelocity::computeVelocity(v.y, a.y, d.y, max.y, elapsed);
  half = (change - v.y) * 0.5;
  v.set_y(v.y + half);
  movement = v.y * elapsed;
  v.set_y(v.y + half);
  set_y(y + movement);
}

// A given point is overwritten and returned; without one the result is a pooled point that the
// caller then holds. With no camera given, CvxG::camera must exist.
CvxObject::Point CvxObject::getScreenPosition(const Point& point, const Camera& camera) {
  Point result = point ? point : math::CvxPoint::get(0, 0);
  screenPositionInto(*result, camera ? *camera : need(CvxG::camera));
  return result;
}

void CvxObject::screenPositionInto(math::CvxPoint& point, const CvxCamera& camera) const {
  point.set(x, y);
  if (pixelPerfectPosition) {
    // Only the world position is rounded, before the scroll is subtracted. With x 100.7, factor
    // 0.5 and scroll 30 the result is 100 - 15 = 85; a scroll of 31 gives 84.5. Floor also takes
    // -0.5 to -1, so rounding keeps one direction across zero.
    point.set_x(runtime::toInt(std::floor(point.x)));
    point.set_y(runtime::toInt(std::floor(point.y)));
  }
  const math::CvxPoint& scroll = need(camera.scroll);
  const math::CvxPoint& factor = need(scrollFactor);
  point.set_x(point.x - factor.x * scroll.x);
  point.set_y(point.y - factor.y * scroll.y);
}

CvxObject::Point CvxObject::getPosition(Point point) {
  if (!point) point = math::CvxPoint::get(0, 0);
  point->set(x, y);
  return point;
}

CvxObject::Point CvxObject::getMidpoint(Point point) {
  if (!point) point = math::CvxPoint::get(0, 0);
  // The size comes from the virtual getters, so an override of get_width or get_height also moves
  // the midpoint.
  point->set(x + get_width() * 0.5, y + get_height() * 0.5);
  return point;
}

CvxObject::Rect CvxObject::getHitbox(Rect rect) {
  if (!rect) rect = math::CvxRect::get(0, 0, 0, 0);
  rect->x = x;
  rect->y = y;
  rect->width = get_width();
  rect->height = get_height();
  return rect;
}

// Tests the unrotated hitbox; angle plays no part. Touching edges do not count: with a view offset
// of 0, an object at screen x -10 and width 10 gives 0 > 0 and is off screen. The call overwrites
// _point, so nothing may keep a value there across it.
bool CvxObject::isOnScreen(const Camera& camera) {
  const CvxCamera& view = camera ? *camera : need(CvxG::camera);
  math::CvxPoint& p = need(_point);
  screenPositionInto(p, view);
  return p.x + get_width() > view.viewOffsetX && view.viewOffsetWidth > p.x &&
         p.y + get_height() > view.viewOffsetY && view.viewOffsetHeight > p.y;
}

bool CvxObject::isPixelPerfectRender(const Camera& camera) const {
  // The object's own choice wins before any camera is looked up, so CvxG::camera may be null in
  // this case.
  if (pixelPerfectRender.has_value()) return *pixelPerfectRender;
  return (camera ? *camera : need(CvxG::camera)).pixelPerfectRender;
}

// Each setter returns the stored value. An override that changes the value should store it through
// the base setter, because updateMotion and the queries read the field x directly.
double CvxObject::set_x(double value) { return x = value; }
double CvxObject::set_y(double value) { return y = value; }
double CvxObject::set_width(double value) { return width = value; }
double CvxObject::set_height(double value) { return height = value; }
double CvxObject::get_width() { return width; }
double CvxObject::get_height() { return height; }
double CvxObject::set_angle(double value) { return angle = value; }
bool CvxObject::set_moves(bool value) { return moves = value; }
bool CvxObject::set_immovable(bool value) { return immovable = value; }
int32_t CvxObject::set_allowCollisions(int32_t value) { return allowCollisions = value; }

// out is written here only for a known name; other names go to the base class, whose result tells
// whether the field exists.
bool CvxObject::getField(const std::string& name, runtime::Dyn& out) const {
  // Reads by name go through the getters, which subclasses may override.
  auto& self = const_cast<CvxObject&>(*this);
  if (name == "x") out = x;
  else if (name == "y") out = y;
  else if (name == "width") out = self.get_width();
  else if (name == "height") out = self.get_height();
  else if (name == "angle") out = angle;
  else if (name == "moves") out = moves;
  else if (name == "immovable") out = immovable;
  else if (name == "allowCollisions") out = allowCollisions;
  else if (name == "angularVelocity") out = angularVelocity;
  else if (name == "angularAcceleration") out = angularAcceleration;
  else if (name == "angularDrag") out = angularDrag;
  else if (name == "maxAngular") out = maxAngular;
  else if (name == "touching") out = touching;
  else if (name == "wasTouching") out = wasTouching;
  else if (name == "pixelPerfectPosition") out = pixelPerfectPosition;
  else return CvxBasic::getField(name, out);
  return true;
}

// Values with a setter go through it, so a tween on "width" reaches a subclass override just as a
// direct call does; the rotation rates and contact flags are stored as they are.
bool CvxObject::setField(const std::string& name, const runtime::Dyn& value) {
  if (name == "x") set_x(value.asNumber());
  else if (name == "y") set_y(value.asNumber());
  else if (name == "width") set_width(value.asNumber());
  else if (name == "height") set_height(value.asNumber());
  else if (name == "angle") set_angle(value.asNumber());
  else if (name == "moves") set_moves(value.asBool());
  else if (name == "immovable") set_immovable(value.asBool());
  else if (name == "allowCollisions") set_allowCollisions(value.asInt());
  else if (name == "angularVelocity") angularVelocity = value.asNumber();
  else if (name == "angularAcceleration") angularAcceleration = value.asNumber();
  else if (name == "angularDrag") angularDrag = value.asNumber();
  else if (name == "maxAngular") maxAngular = value.asNumber();
  else if (name == "touching") touching = value.asInt();
  else if (name == "wasTouching") wasTouching = value.asInt();
  else if (name == "pixelPerfectPosition") pixelPerfectPosition = value.asBool();
  else return CvxBasic::setField(name, value);
  return true;
}

} // namespace corvexa
