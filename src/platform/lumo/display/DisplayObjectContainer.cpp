/*
 * Keeps a list of shared children and, on the stage, tells them when they arrive or leave. Both
 * ways of adding go through insert, which takes the child from its old parent, places it and then
 * sends the event. Both ways of removing go through detach, which sends the event first and
 * unlinks afterwards. Listeners run inside these calls and may change the same lists, so positions
 * and parents are looked up again after each dispatch.
 */
#include "lumo/display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace lumo::display {

namespace {

// Sends the event to the object and its descendants while they are on the stage; the child lists
// are read as they are at each step, so listeners may change them.
void dispatchToSubtree(const std::shared_ptr<DisplayObject>& object, const char* type) {
  if (!object->get_stage()) return;
  object->dispatchEvent(runtime::make<events::Event>(type));
  auto* container = dynamic_cast<DisplayObjectContainer*>(object.get());
  if (!container) return;
  // A copy, because a listener further down may add or remove children here and invalidate
  // iterators into the live list.
  std::vector<std::shared_ptr<DisplayObject>> children = container->_children();
  // A child that a listener took out of this container since the copy was made is skipped.
  for (const auto& child : children)
    if (child->_parent() == container) dispatchToSubtree(child, type);
}

} // namespace

// Children are shared and may outlive the container, so their plain back pointers are cleared
// here.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& child : children_) child->_setParent(nullptr);
}

void DisplayObjectContainer::insert(const std::shared_ptr<DisplayObject>& child, size_t index) {
  if (!child) runtime::throwNullAccess();
  // The walk starts at this container itself, so adding it to itself is refused along with adding
  // one of its ancestors. Either would close a loop that the walks up the parents never leave.
  for (const DisplayObject* up = this; up; up = up->_parent())
    if (up == child.get())
      throw runtime::Exception(runtime::Dyn("ArgumentError: a display object cannot be its own descendant"));
  // Leaving the old parent comes before the index is clamped, since that parent may be this
  // container. With children A, B, C, addChildAt(A, 3) first leaves B, C, and index 3 becomes 2,
  // giving B, C, A.
  if (auto* oldParent = child->_parent()) oldParent->removeChild(child);
  // A listener of "removedFromStage" may have put it somewhere else.
  if (auto* stillParent = child->_parent()) stillParent->removeChild(child);
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->_setParent(this);
  // Runs last, so listeners already find the child in the list and linked to its parent.
  dispatchToSubtree(child, events::Event::ADDED_TO_STAGE);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  insert(child, SIZE_MAX);
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child,
                                                                  int32_t index) {
  if (index < 0 || index > get_numChildren())
    throw runtime::Exception(runtime::Dyn("RangeError: child index out of bounds"));
  insert(child, static_cast<size_t>(index));
  return child;
}

// Needs a valid index, which serves only to pick the child: listeners may shift the list, so the
// child is searched for again before erasing.
void DisplayObjectContainer::detach(size_t index) {
  std::shared_ptr<DisplayObject> child = children_[index];
  dispatchToSubtree(child, events::Event::REMOVED_FROM_STAGE);
  // Listeners may have moved it already.
  auto it = std::find(children_.begin(), children_.end(), child);
  // Its parent link is left alone here, as it may already name a new container.
  if (it == children_.end()) return;
  children_.erase(it);
  child->_setParent(nullptr);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
  int32_t index = getChildIndex(child);
  if (index < 0) return nullptr;
  detach(static_cast<size_t>(index));
  return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
  if (index < 0 || index >= get_numChildren()) return nullptr;
  // Holds its own reference, since detach erases the list's one.
  std::shared_ptr<DisplayObject> child = children_[static_cast<size_t>(index)];
  detach(static_cast<size_t>(index));
  return child;
}

int32_t DisplayObjectContainer::getChildIndex(const std::shared_ptr<DisplayObject>& child) const {
  if (!child || child->_parent() != this) return -1;
  auto it = std::find(children_.begin(), children_.end(), child);
  return it == children_.end() ? -1 : static_cast<int32_t>(it - children_.begin());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
  if (index < 0 || index >= get_numChildren()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

bool DisplayObjectContainer::contains(const std::shared_ptr<DisplayObject>& object) const {
  for (const DisplayObject* up = object.get(); up; up = up->_parent())
    if (up == this) return true;
  return false;
}

geom::Rectangle DisplayObjectContainer::_contentBounds() const {
  geom::Rectangle bounds;
  for (const auto& child : children_) bounds = bounds.unionWith(child->_boundsInParent());
  return bounds;
}

void DisplayObjectContainer::renderChildren(render::Renderer& renderer, const render::RenderState& state) {
  for (const auto& child : children_) child->_render(renderer, state);
}

void DisplayObjectContainer::_renderContent(render::Renderer& renderer, const render::RenderState& state) {
  renderChildren(renderer, state);
}

} // namespace lumo::display
