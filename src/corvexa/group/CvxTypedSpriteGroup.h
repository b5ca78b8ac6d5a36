#pragma once
// A sprite that owns a group of child sprites and passes changes of its
// position, angle, alpha, life and motion flags, cameras, blend mode, clip
// rectangle, scroll factor, offset, origin and scale on to every child. It
// draws nothing itself; its width and height are its children's extent.
#include <cstdint>
#include <limits>
#include <memory>

#include "corvexa/CvxSprite.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/group/ICvxSpriteGroup.h"
#include "corvexa/math/CvxCallbackPoint.h"
#include "corvexa/math/CvxRect.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "runtime/Make.h"
#include "runtime/Math.h"

namespace corvexa::group {

template <class T = CvxSprite>
class CvxTypedSpriteGroup : public CvxSprite, public ICvxSpriteGroup {
  friend runtime::Access;

protected:
  CvxTypedSpriteGroup() = default;

public:
  using Member = std::shared_ptr<T>;
  using Group = std::shared_ptr<CvxTypedGroup<T>>;
  using Point = math::CvxPoint::Ptr;
  using Rect = math::CvxRect::Ptr;
  using CameraList = std::shared_ptr<CvxCameraList>;

  Group group;                          // holds the children; updates and draws them
  bool directAlpha = false;             // an alpha change sets the children's alpha instead of scaling it

  void init(double x = 0, double y = 0, int32_t maxSize = 0) {
    CvxSprite::init(x, y, nullptr);
    group = runtime::make<CvxTypedGroup<T>>(maxSize);
    _sprites = group->members;
  }

  // In place of the sprite's and the object's own: only what a group uses.
  void initVars() override {
    corvexaType = CvxType::SPRITEGROUP;
    auto self = sharedAs<CvxTypedSpriteGroup>();
    offset = callbackPoint(self, &CvxTypedSpriteGroup::offsetCallback);
    origin = callbackPoint(self, &CvxTypedSpriteGroup::originCallback);
    scale = callbackPoint(self, &CvxTypedSpriteGroup::scaleCallback);
    scrollFactor = callbackPoint(self, &CvxTypedSpriteGroup::scrollFactorCallback);
    scale->set(1, 1);
    scrollFactor->set(1, 1);
    velocity = math::CvxPoint::get(0, 0);
    acceleration = math::CvxPoint::get(0, 0);
    drag = math::CvxPoint::get(0, 0);
    maxVelocity = math::CvxPoint::get(10000, 10000);
  }

  std::shared_ptr<CvxTypedGroupBase> innerGroup() const override { return group; }

  // Positions given before add are relative to the group. A sprite that is a
  // child already is left as it is.
  Member add(const Member& sprite) {
    if (!sprite) return nullptr;
    if (_sprites && _sprites->indexOf(sprite) >= 0) return sprite;
    preAdd(sprite);
    return group ? group->add(sprite) : nullptr;
  }

  void preAdd(const Member& sprite) {
    sprite->set_x(x + sprite->get_x());
    sprite->set_y(y + sprite->get_y());
    sprite->set_alpha(sprite->get_alpha() * alpha);
    sprite->scrollFactor->set_x(scrollFactor->x);
    sprite->scrollFactor->set_y(scrollFactor->y);
    sprite->set_cameras(_cameras);
    if (clipRect) clipRectTransform(sprite, clipRect);
  }

  void update(double elapsed) override {
    if (group) group->update(elapsed);
    if (moves) updateMotion(elapsed);
  }
  void draw() override {
    if (group) group->draw();
  }
  bool isOnScreen(const Camera& camera = nullptr) override {
    for (int32_t i = 0; _sprites && i < _sprites->length(); i++) {
      const Member& child = (*_sprites)[i];
      if (child && child->get_exists() && child->get_visible() && child->isOnScreen(camera)) return true;
    }
    return false;
  }

  // The children's extent, whatever their flags; 0 without children.
  double get_width() override { return extent(true); }
  double get_height() override { return extent(false); }

  void kill() override {
    CvxBasic::kill();
    if (group) group->kill();
  }
  void revive() override {
    CvxBasic::revive();
    if (group) group->revive();
  }

  void destroy() override {
    using util::CvxDestroyUtil;
    offset = CvxDestroyUtil::destroy(offset);
    origin = CvxDestroyUtil::destroy(origin);
    scale = CvxDestroyUtil::destroy(scale);
    scrollFactor = CvxDestroyUtil::destroy(scrollFactor);
    group = CvxDestroyUtil::destroy(group);
    _sprites = nullptr;
    CvxSprite::destroy();
  }

  // Calls the transform with every child and the value, skipping empty slots.
  template <class V>
  void transformChildren(void (CvxTypedSpriteGroup::*transform)(const Member&, V), V value) {
    if (!group || !_sprites) return;
    std::shared_ptr<runtime::Array<Member>> children = _sprites;
    for (int32_t i = 0; i < children->length(); i++) {
      Member child = (*children)[i];
      if (child) (this->*transform)(child, value);
    }
  }

  // The sprite's graphic operations do nothing for a group.
  Ptr loadGraphic(const graphics::CvxGraphicSource&, bool = false, int32_t = 0, int32_t = 0, bool = false,
                  Key = std::nullopt) override {
    return sharedAs<CvxSprite>();
  }
  Ptr makeGraphic(int32_t, int32_t, uint32_t = 0xFFFFFFFF, bool = false, Key = std::nullopt) override {
    return sharedAs<CvxSprite>();
  }
  void resetHelpers() override {}
  void updateColorTransform() override {}
  void calcFrame(bool = false) override {}
  Bitmap get_pixels() override { return nullptr; }
  Bitmap set_pixels(Bitmap pixels) override { return pixels; }
  Frame set_frame(Frame value) override { return value; }
  Frames set_frames(Frames value) override { return value; }
  double set_width(double value) override { return value; }
  double set_height(double value) override { return value; }

  // Setters that pass the change on, then store it in the group.
  double set_x(double value) override {
    if (!_skipTransformChildren && exists && x != value) transformChildren(&CvxTypedSpriteGroup::xTransform, value - x);
    return x = value;
  }
  double set_y(double value) override {
    if (!_skipTransformChildren && exists && y != value) transformChildren(&CvxTypedSpriteGroup::yTransform, value - y);
    return y = value;
  }
  double set_angle(double value) override {
    if (exists && angle != value) transformChildren(&CvxTypedSpriteGroup::angleTransform, value - angle);
    return angle = value;
  }
  double set_alpha(double value) override {
    value = value < 0 ? 0 : value > 1 ? 1 : value;
    if (exists && alpha != value) {
      if (directAlpha || alpha == 0) {
        transformChildren(&CvxTypedSpriteGroup::directAlphaTransform, value);
      } else {
        transformChildren(&CvxTypedSpriteGroup::alphaTransform, value / alpha);
      }
    }
    return alpha = value;
  }
  bool set_moves(bool value) override {
    if (exists && moves != value) transformChildren(&CvxTypedSpriteGroup::movesTransform, value);
    return moves = value;
  }
  bool set_immovable(bool value) override {
    if (exists && immovable != value) transformChildren(&CvxTypedSpriteGroup::immovableTransform, value);
    return immovable = value;
  }
  Blend set_blend(Blend value) override {
    if (exists && blend != value) transformChildren(&CvxTypedSpriteGroup::blendTransform, value);
    return blend = value;
  }
  bool set_visible(bool value) override {
    if (exists && visible != value) transformChildren(&CvxTypedSpriteGroup::visibleTransform, value);
    return CvxBasic::set_visible(value);
  }
  bool set_active(bool value) override {
    if (exists && active != value) transformChildren(&CvxTypedSpriteGroup::activeTransform, value);
    return CvxBasic::set_active(value);
  }
  bool set_alive(bool value) override {
    if (alive != value) transformChildren(&CvxTypedSpriteGroup::aliveTransform, value);
    return CvxBasic::set_alive(value);
  }
  bool set_exists(bool value) override {
    if (exists != value) transformChildren(&CvxTypedSpriteGroup::existsTransform, value);
    return CvxBasic::set_exists(value);
  }
  std::shared_ptr<CvxCameraList> set_cameras(std::shared_ptr<CvxCameraList> value) override {
    if (get_cameras() != value) transformChildren(&CvxTypedSpriteGroup::camerasTransform, value);
    return CvxBasic::set_cameras(std::move(value));
  }
  Rect set_clipRect(Rect rect) override {
    if (exists) transformChildren(&CvxTypedSpriteGroup::clipRectTransform, rect);
    return CvxSprite::set_clipRect(std::move(rect));
  }

  // The point callbacks: the group's point is copied into every child's.
  void offsetCallback(Point point) { transformChildren(&CvxTypedSpriteGroup::offsetTransform, point); }
  void originCallback(Point point) { transformChildren(&CvxTypedSpriteGroup::originTransform, point); }
  void scaleCallback(Point point) { transformChildren(&CvxTypedSpriteGroup::scaleTransform, point); }
  void scrollFactorCallback(Point point) { transformChildren(&CvxTypedSpriteGroup::scrollFactorTransform, point); }

  // The transforms, each through the child's own setter.
  void xTransform(const Member& sprite, double dx) { sprite->set_x(sprite->get_x() + dx); }
  void yTransform(const Member& sprite, double dy) { sprite->set_y(sprite->get_y() + dy); }
  void angleTransform(const Member& sprite, double da) { sprite->set_angle(sprite->get_angle() + da); }
  // A child at alpha 0 stays at 0: scaling never makes a hidden child opaque.
  void alphaTransform(const Member& sprite, double factor) { sprite->set_alpha(sprite->get_alpha() * factor); }
  void directAlphaTransform(const Member& sprite, double value) { sprite->set_alpha(value); }
  void movesTransform(const Member& sprite, bool value) { sprite->set_moves(value); }
  void immovableTransform(const Member& sprite, bool value) { sprite->set_immovable(value); }
  void blendTransform(const Member& sprite, Blend value) { sprite->set_blend(value); }
  void visibleTransform(const Member& sprite, bool value) { sprite->set_visible(value); }
  void activeTransform(const Member& sprite, bool value) { sprite->set_active(value); }
  void aliveTransform(const Member& sprite, bool value) { sprite->set_alive(value); }
  void existsTransform(const Member& sprite, bool value) { sprite->set_exists(value); }
  void camerasTransform(const Member& sprite, CameraList value) { sprite->set_cameras(value); }
  void offsetTransform(const Member& sprite, Point point) { copyPoint(sprite->offset, point); }
  void originTransform(const Member& sprite, Point point) { copyPoint(sprite->origin, point); }
  void scaleTransform(const Member& sprite, Point point) { copyPoint(sprite->scale, point); }
  void scrollFactorTransform(const Member& sprite, Point point) { copyPoint(sprite->scrollFactor, point); }
  // The group's rectangle, shifted into the child's own frame.
  void clipRectTransform(const Member& sprite, Rect rect) {
    if (!rect) {
      sprite->set_clipRect(nullptr);
      return;
    }
    sprite->set_clipRect(
        math::CvxRect::get(rect->x - sprite->get_x() + x, rect->y - sprite->get_y() + y, rect->width, rect->height));
  }

  // State below is read by tests and friends; not part of the interface.
  bool _skipTransformChildren = false;  // while true, x and y move the group alone
  std::shared_ptr<runtime::Array<Member>> _sprites;  // the inner group's members: slot order, null slots

private:
  template <class M>
  static std::shared_ptr<math::CvxCallbackPoint> callbackPoint(const std::shared_ptr<CvxTypedSpriteGroup>& self,
                                                               M method) {
    return runtime::make<math::CvxCallbackPoint>(math::CvxCallbackPoint::Listener::bind(self, method));
  }
  static void copyPoint(const Point& target, const Point& point) {
    target->set_x(point->x);
    target->set_y(point->y);
    point->putIfWeak();
  }
  double extent(bool horizontal) {
    double maximum = -std::numeric_limits<double>::infinity();
    double minimum = std::numeric_limits<double>::infinity();
    bool any = false;
    for (int32_t i = 0; group && group->length != 0 && _sprites && i < _sprites->length(); i++) {
      const Member& child = (*_sprites)[i];
      if (!child) continue;
      any = true;
      double start = horizontal ? child->get_x() : child->get_y();
      double size = horizontal ? child->get_width() : child->get_height();
      maximum = runtime::Math::max(maximum, start + size);
      minimum = runtime::Math::min(minimum, start);
    }
    return any ? maximum - minimum : 0;  // no child in any slot: nothing to measure
  }
};

using CvxSpriteGroup = CvxTypedSpriteGroup<CvxSprite>;

} // namespace corvexa::group
