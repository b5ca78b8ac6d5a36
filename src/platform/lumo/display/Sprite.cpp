#include "lumo/display/Sprite.h"

#include "runtime/Make.h"

namespace lumo::display {

Sprite::Sprite() : graphics_(runtime::make<Graphics>()) {}

geom::Rectangle Sprite::__contentBounds() const {
  return graphics_->__bounds().unionWith(DisplayObjectContainer::__contentBounds());
}

void Sprite::__renderContent(render::Renderer& renderer, const render::RenderState& state) {
  graphics_->__render(renderer, state);
  renderChildren(renderer, state);
}

} // namespace lumo::display
