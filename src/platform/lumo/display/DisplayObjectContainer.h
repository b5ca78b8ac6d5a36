#pragma once
// A display object with children, drawn in list order (later on top). Adding to or removing from
// a container on the stage sends "addedToStage" / "removedFromStage" to the child and each of its
// descendants inside the call.
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/display/DisplayObject.h"

namespace lumo::display {

class DisplayObjectContainer : public DisplayObject {
  friend runtime::Access;

protected:
  DisplayObjectContainer() = default;

public:
  ~DisplayObjectContainer() override;

  // Appends on top; a child that has a parent leaves it first (re-adding moves it to the top).
  std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
  // Inserts at index (0…numChildren, else throws "RangeError: child index out of bounds").
  std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int32_t index);
  // A non-child is left alone and null is returned.
  std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> removeChildAt(int32_t index);  // null outside the list
  int32_t getChildIndex(const std::shared_ptr<DisplayObject>& child) const;  // −1 for a non-child
  std::shared_ptr<DisplayObject> getChildAt(int32_t index) const;  // null outside the list
  int32_t get_numChildren() const { return static_cast<int32_t>(children_.size()); }
  bool contains(const std::shared_ptr<DisplayObject>& object) const;  // itself, a child or a descendant
  bool get_mouseChildren() const { return mouseChildren_; }
  bool set_mouseChildren(bool value) { return mouseChildren_ = value; }

  // State below is read by tests and friends; not part of the interface.
  // Platform side.
  const std::vector<std::shared_ptr<DisplayObject>>& _children() const { return children_; }
  geom::Rectangle _contentBounds() const override;

protected:
  void _renderContent(render::Renderer& renderer, const render::RenderState& state) override;
  void renderChildren(render::Renderer& renderer, const render::RenderState& state);

private:
  void insert(const std::shared_ptr<DisplayObject>& child, size_t index);
  void detach(size_t index);

  std::vector<std::shared_ptr<DisplayObject>> children_;
  bool mouseChildren_ = true;
};

} // namespace lumo::display
