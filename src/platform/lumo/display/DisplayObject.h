#pragma once
// A node of the display list: position, scale, alpha, visibility, blend mode, colour transform
// and scroll rectangle, drawn in its parent's space. Usable (addable, dispatching) right after
// its C++ constructor.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lumo/display/BlendMode.h"
#include "render/RenderTypes.h"
#include "lumo/display/Transform.h"
#include "lumo/events/EventDispatcher.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Array.h"

namespace render {
class Renderer;
}

namespace lumo::display {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public events::EventDispatcher {
  friend runtime::Access;

protected:
  DisplayObject();

public:
  ~DisplayObject() override;

  double get_x() const { return x_; }
  double set_x(double value) { return x_ = value; }
  double get_y() const { return y_; }
  double set_y(double value) { return y_ = value; }
  double get_scaleX() const { return scaleX_; }
  double set_scaleX(double value) { return scaleX_ = value; }
  double get_scaleY() const { return scaleY_; }
  double set_scaleY(double value) { return scaleY_ = value; }
  double get_alpha() const { return alpha_; }
  double set_alpha(double value);  // clamped to 0…1 (NaN gives 0)
  bool get_visible() const { return visible_; }
  bool set_visible(bool value) { return visible_ = value; }
  // Bounds in the parent's space, scale included; a scroll-rect object measures as its rectangle.
  // Virtual: an object with a box of its own (a text field) resizes the box instead of scaling.
  virtual double get_width() const;
  virtual double set_width(double value);  // scales to the value; ignored while the unscaled width is 0
  virtual double get_height() const;
  virtual double set_height(double value);
  const std::string& get_name() const { return name_; }
  const std::string& set_name(const std::string& value) { return name_ = value; }
  std::shared_ptr<DisplayObjectContainer> get_parent() const;
  std::shared_ptr<Stage> get_stage() const;  // null until under a stage
  // The last pointer position through the inverse of this object's world transform.
  double get_mouseX() const;
  double get_mouseY() const;
  BlendMode get_blendMode() const { return blendMode_; }
  BlendMode set_blendMode(std::optional<BlendMode> value);  // null is NORMAL
  // Stored, never drawn.
  std::shared_ptr<runtime::Array<std::shared_ptr<runtime::Object>>> get_filters() const { return filters_; }
  void set_filters(const std::shared_ptr<runtime::Array<std::shared_ptr<runtime::Object>>>& value);
  std::shared_ptr<Transform> get_transform();
  std::shared_ptr<geom::Rectangle> get_scrollRect() const;  // a copy, or null
  void set_scrollRect(const geom::Rectangle* value);  // stores a copy; null removes it
  // "alpha" by name, for tweens.
  bool getField(const std::string& name, runtime::Dyn& out) const override;
  bool setField(const std::string& name, const runtime::Dyn& value) override;
  bool get_mouseEnabled() const { return mouseEnabled_; }
  bool set_mouseEnabled(bool value) { return mouseEnabled_ = value; }
  // Bounds in the space of targetCoordinateSpace (this object's parent space when null).
  geom::Rectangle getBounds(const DisplayObject* targetCoordinateSpace) const;

  // State below is read by tests and friends; not part of the interface.
  // Platform side.
  DisplayObjectContainer* _parent() const { return parent_; }
  void _setParent(DisplayObjectContainer* parent) { parent_ = parent; }
  const geom::ColorTransform& _colorTransform() const { return colorTransform_; }
  void _setColorTransform(const geom::ColorTransform& value) { colorTransform_.copyFrom(value); }
  const geom::Rectangle* _scrollRect() const { return hasScrollRect_ ? &scrollRect_ : nullptr; }
  // Content space to parent space: translate(x, y) · scale · the scroll shift −(scrollRect x, y).
  render::Affine _localTransform() const;
  // Content space to the root's space (the stage's, on the display list).
  render::Affine _worldTransform() const;
  // Own content (and children, for containers) in content space; empty when there is none.
  virtual geom::Rectangle _contentBounds() const { return geom::Rectangle(); }
  // The area this object covers in its parent's space.
  geom::Rectangle _boundsInParent() const;
  // Draws this object and its subtree below the parent's state; invisible objects draw nothing.
  void _render(render::Renderer& renderer, const render::RenderState& parentState);
  // Draws the subtree as BitmapData.draw does: this object's own transform, colour transform,
  // alpha, blend mode, scroll rectangle and visibility are left out.
  void _renderAsRoot(render::Renderer& renderer, const render::RenderState& state);
  // Sends "enterFrame" to every display object with a listener, on the list or not, in the order
  // in which they got their first listener.
  static void _broadcastEnterFrame();

protected:
  virtual void _renderContent(render::Renderer& renderer, const render::RenderState& state) {}
  events::EventDispatcher* _bubbleParent() const override;
  void _listenersChanged(const std::string& type, bool hasListeners) override;

private:
  double x_ = 0;
  double y_ = 0;
  double scaleX_ = 1;
  double scaleY_ = 1;
  double alpha_ = 1;
  bool visible_ = true;
  std::string name_;
  BlendMode blendMode_ = BlendMode::NORMAL;
  std::shared_ptr<runtime::Array<std::shared_ptr<runtime::Object>>> filters_;
  geom::ColorTransform colorTransform_;
  bool hasScrollRect_ = false;
  geom::Rectangle scrollRect_;
  bool mouseEnabled_ = true;
  DisplayObjectContainer* parent_ = nullptr;  // owned by the parent's child list
};

} // namespace lumo::display
