#pragma once
// A container with vector graphics: its commands draw first, then its children. Works off the
// display list too, as a BitmapData.draw source.
#include <memory>

#include "lumo/display/DisplayObjectContainer.h"
#include "lumo/display/Graphics.h"

namespace lumo::display {

class Sprite : public DisplayObjectContainer {
  friend runtime::Access;

protected:
  Sprite();

public:
  const std::shared_ptr<Graphics>& get_graphics() const { return graphics_; }

  // State below is read by tests and friends; not part of the interface.
  geom::Rectangle _contentBounds() const override;

protected:
  void _renderContent(render::Renderer& renderer, const render::RenderState& state) override;

private:
  std::shared_ptr<Graphics> graphics_;
};

} // namespace lumo::display
