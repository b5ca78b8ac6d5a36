/*
 * The bounds are the union of the graphics' and the container's, and rendering hands both the same
 * state, graphics first so children cover them.
 */
#include "lumo/display/Sprite.h"

#include "runtime/Make.h"

namespace lumo::display {

Sprite::Sprite() : graphics_(runtime::make<Graphics>()) {}

geom::Rectangle Sprite::_contentBounds() const {
  return graphics_->_bounds().unionWith(DisplayObjectContainer::_contentBounds());
}

void Sprite::_renderContent(render::Renderer& renderer, const render::RenderState& state) {
  graphics_->_render(renderer, state);
  renderChildren(renderer, state);
}

} // namespace lumo::display
