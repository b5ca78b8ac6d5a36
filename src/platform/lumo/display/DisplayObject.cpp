/*
 * Places a display-list node in its parent's space and carries that placement into measuring,
 * pointer lookup and drawing. Bounds, pointer positions and world transforms are computed on
 * demand from the stored fields by walking the raw parent pointers, so no cached result needs
 * refreshing after a setter. Drawing goes down the other way: each node folds its clip, transform,
 * alpha, colour and blend mode into a copy of the parent's state and hands that to its content.
 * Frame events bypass the tree through one process-wide list of weak pointers, kept current by
 * listener changes and walked once per broadcast.
 */
#include "lumo/display/DisplayObject.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "lumo/display/DisplayObjectContainer.h"
#include "lumo/display/Stage.h"
#include "lumo/display/Transform.h"
#include "runtime/Dyn.h"
#include "runtime/Make.h"
#include "runtime/Math.h"

namespace lumo::display {

namespace {

// Display objects with "enterFrame" listeners, in the order they got their first one.
std::vector<std::weak_ptr<runtime::Object>>& frameListeners() {
  static std::vector<std::weak_ptr<runtime::Object>> list;
  return list;
}

// Compares control blocks, not objects, so it needs no lock and still tells entries apart once
// their objects are gone.
bool sameOwner(const std::weak_ptr<runtime::Object>& a, const std::weak_ptr<runtime::Object>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

uint32_t nextInstanceNumber() {
  static uint32_t next = 0;
  return ++next;
}

render::ColorAdjust adjustOf(const geom::ColorTransform& ct) {
  render::ColorAdjust adjust;
  adjust.mul[0] = ct.redMultiplier;
  adjust.mul[1] = ct.greenMultiplier;
  adjust.mul[2] = ct.blueMultiplier;
  adjust.mul[3] = ct.alphaMultiplier;
  adjust.off[0] = ct.redOffset;
  adjust.off[1] = ct.greenOffset;
  adjust.off[2] = ct.blueOffset;
  adjust.off[3] = ct.alphaOffset;
  return adjust;
}

// Maps all four corners and takes the extremes, so mirroring still gives a positive size: x 0 to
// 10 under scale -2 and offset 5 maps to 5 and -15, giving left -15 and width 20.
geom::Rectangle mappedBounds(const geom::Rectangle& r, const render::Affine& m) {
  double xs[4] = {m.mapX(r.x, r.y), m.mapX(r.x + r.width, r.y), m.mapX(r.x, r.y + r.height),
                  m.mapX(r.x + r.width, r.y + r.height)};
  double ys[4] = {m.mapY(r.x, r.y), m.mapY(r.x + r.width, r.y), m.mapY(r.x, r.y + r.height),
                  m.mapY(r.x + r.width, r.y + r.height)};
  double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
  double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
  return geom::Rectangle(left, top, right - left, bottom - top);
}

} // namespace

DisplayObject::DisplayObject() : name_("instance" + std::to_string(nextInstanceNumber())) {}

DisplayObject::~DisplayObject() = default;

double DisplayObject::set_alpha(double value) {
  // NaN is tested first because clamp's comparisons are all false for it and would let it through.
  alpha_ = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
  return alpha_;
}

geom::Rectangle DisplayObject::_boundsInParent() const {
  // The scroll window starts at 0, 0 here because _localTransform moves the rectangle's corner to
  // the object's origin.
  geom::Rectangle local = hasScrollRect_ ? geom::Rectangle(0, 0, scrollRect_.width, scrollRect_.height)
                                         : _contentBounds();
  // Without this, an object with no content would report an empty rectangle at its own x and y
  // instead of at 0, 0.
  if (local.width == 0 && local.height == 0 && local.x == 0 && local.y == 0) return geom::Rectangle();
  return mappedBounds(local, render::Affine{scaleX_, 0, 0, scaleY_, x_, y_});
}

double DisplayObject::get_width() const { return _boundsInParent().width; }
double DisplayObject::get_height() const { return _boundsInParent().height; }

double DisplayObject::set_width(double value) {
  double unscaled = hasScrollRect_ ? scrollRect_.width : _contentBounds().width;
  // Divides by the unscaled width, so the old scale plays no part: content 50 wide set to 100 gets
  // scale 2, even if it was mirrored before.
  if (unscaled != 0) set_scaleX(value / unscaled);
  return value;
}

double DisplayObject::set_height(double value) {
  double unscaled = hasScrollRect_ ? scrollRect_.height : _contentBounds().height;
  if (unscaled != 0) set_scaleY(value / unscaled);
  return value;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::get_parent() const {
  if (!parent_) return nullptr;
  // Turns the raw back pointer into a shared one; the result is null when no shared_ptr owns the
  // parent.
  return std::static_pointer_cast<DisplayObjectContainer>(parent_->weak_from_this().lock());
}

std::shared_ptr<Stage> DisplayObject::get_stage() const {
  const DisplayObject* root = this;
  while (root->parent_) root = root->parent_;
  auto* stage = dynamic_cast<const Stage*>(root);
  if (!stage) return nullptr;
  return std::static_pointer_cast<Stage>(std::const_pointer_cast<runtime::Object>(stage->weak_from_this().lock()));
}

double DisplayObject::get_mouseX() const {
  render::Affine inverse = _worldTransform().inverse();
  return inverse.mapX(Stage::_pointerX(), Stage::_pointerY());
}

double DisplayObject::get_mouseY() const {
  render::Affine inverse = _worldTransform().inverse();
  return inverse.mapY(Stage::_pointerX(), Stage::_pointerY());
}

BlendMode DisplayObject::set_blendMode(std::optional<BlendMode> value) { return blendMode_ = blendModeOrNormal(value); }

void DisplayObject::set_filters(const std::shared_ptr<runtime::Array<std::shared_ptr<runtime::Object>>>& value) {
  filters_ = value ? std::make_shared<runtime::Array<std::shared_ptr<runtime::Object>>>(*value) : nullptr;
}

std::shared_ptr<Transform> DisplayObject::get_transform() {
  return runtime::make<Transform>(std::static_pointer_cast<DisplayObject>(weak_from_this().lock()));
}

std::shared_ptr<geom::Rectangle> DisplayObject::get_scrollRect() const {
  if (!hasScrollRect_) return nullptr;
  return runtime::make<geom::Rectangle>(scrollRect_.x, scrollRect_.y, scrollRect_.width, scrollRect_.height);
}

void DisplayObject::set_scrollRect(const geom::Rectangle* value) {
  hasScrollRect_ = value != nullptr;
  if (value) scrollRect_.copyFrom(*value);
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetCoordinateSpace) const {
  if (!targetCoordinateSpace) return _boundsInParent();
  geom::Rectangle local = _contentBounds();
  // Goes up to the root, then down into the target, so the result is meaningful only when both
  // objects share a root.
  render::Affine toTarget = _worldTransform().then(targetCoordinateSpace->_worldTransform().inverse());
  return mappedBounds(local, toTarget);
}

render::Affine DisplayObject::_localTransform() const {
  render::Affine local{scaleX_, 0, 0, scaleY_, x_, y_};
  if (!hasScrollRect_) return local;
  // The shift comes before the scale, so it is in content units: with scrollRect x 10, scale 2 and
  // x 100, content x 15 becomes 5, then 110.
  return render::Affine{1, 0, 0, 1, -scrollRect_.x, -scrollRect_.y}.then(local);
}

render::Affine DisplayObject::_worldTransform() const {
  render::Affine world = _localTransform();
  // Appends ancestors from the inside out; each step takes the result one space further up.
  for (const DisplayObject* up = parent_; up; up = up->parent_) world = world.then(up->_localTransform());
  return world;
}

void DisplayObject::_render(render::Renderer& renderer, const render::RenderState& parentState) {
  if (!visible_) return;
  render::RenderState state = parentState;
  if (hasScrollRect_) {
    // Leaves out the scroll shift, since the window stays put while the content moves beneath it.
    render::Affine objectToWindow = render::Affine{scaleX_, 0, 0, scaleY_, x_, y_}.then(parentState.world);
    geom::Rectangle window = mappedBounds(geom::Rectangle(0, 0, scrollRect_.width, scrollRect_.height), objectToWindow);
    // Intersecting means a nested window can only narrow what its ancestors left visible.
    state.clip = state.clip.intersect(
        render::pixelClipOf(window.x, window.y, window.x + window.width, window.y + window.height));
  }
  state.world = _localTransform().then(parentState.world);
  state.alpha = parentState.alpha * alpha_;
  state.color = parentState.color.after(adjustOf(colorTransform_));
  // NORMAL keeps the blend mode inherited from the parent; another mode replaces it for the whole
  // subtree.
  if (blendMode_ != BlendMode::NORMAL) state.blend = blendMode_;
  // Nothing of the subtree can show.
  if (state.alpha == 0 || state.clip.isEmpty()) return;
  _renderContent(renderer, state);
}

void DisplayObject::_renderAsRoot(render::Renderer& renderer, const render::RenderState& state) { _renderContent(renderer, state); }

events::EventDispatcher* DisplayObject::_bubbleParent() const { return parent_; }

void DisplayObject::_listenersChanged(const std::string& type, bool hasListeners) {
  if (type != events::Event::ENTER_FRAME) return;
  std::weak_ptr<runtime::Object> self = weak_from_this();
  // The list holds weak pointers, which exist only once a shared_ptr owns the object; a
  // constructor is too early.
  if (self.expired()) throw std::logic_error("a display object with \"enterFrame\" listeners must be made with make<T>()");
  auto& list = frameListeners();
  // Removing before adding keeps one entry per object, so none gets the event twice in a
  // broadcast; an object added again moves to the end.
  std::erase_if(list, [&](const std::weak_ptr<runtime::Object>& w) { return sameOwner(w, self); });
  if (hasListeners) list.push_back(self);
}

void DisplayObject::_broadcastEnterFrame() {
  auto& list = frameListeners();
  std::erase_if(list, [](const std::weak_ptr<runtime::Object>& w) { return w.expired(); });
  // Listeners may add or remove entries while running, which would invalidate iteration over the
  // live list. Objects joining during a broadcast wait for the next one.
  std::vector<std::weak_ptr<runtime::Object>> snapshot = list;
  for (const auto& weak : snapshot) {
    auto object = std::static_pointer_cast<DisplayObject>(weak.lock());
    // An earlier listener may have destroyed this object or removed its listeners since the
    // snapshot; the locked pointer keeps it alive through its own dispatch.
    if (!object || !object->hasEventListener(events::Event::ENTER_FRAME)) continue;
    object->dispatchEvent(runtime::make<events::Event>(events::Event::ENTER_FRAME));
  }
}

bool DisplayObject::getField(const std::string& name, runtime::Dyn& out) const {
  if (name != "alpha") return EventDispatcher::getField(name, out);
  out = get_alpha();
  return true;
}

bool DisplayObject::setField(const std::string& name, const runtime::Dyn& value) {
  if (name != "alpha") return EventDispatcher::setField(name, value);
  // Goes through the setter so that values written by name are clamped too: 1.5 is stored as 1.
  set_alpha(value.asNumber());
  return true;
}

} // namespace lumo::display
