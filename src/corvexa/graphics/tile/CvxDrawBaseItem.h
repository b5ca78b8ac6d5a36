#pragma once
// One batch of a camera's draw stack: a run of draws of one graphic that
// share their drawing state and reach the screen with one platform call.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/graphics/tile/CvxDrawItemType.h"
#include "lumo/display/BlendMode.h"
#include "runtime/Object.h"

namespace corvexa {
class CvxCamera;
}
namespace corvexa::graphics {
class CvxGraphic;
}

namespace corvexa::graphics::tile {

class CvxDrawBaseItem : public runtime::Object {
  friend runtime::Access;

protected:
  CvxDrawBaseItem() = default;

public:
  using Ptr = std::shared_ptr<CvxDrawBaseItem>;

  static inline int32_t drawCalls = 0;  // batch renders since last set to 0 (by the game, every tile-mode draw)
  static int32_t blendToInt(std::optional<lumo::display::BlendMode>) { return 0; }  // modes compare by `blend`

  // Next batch of the same kind: the camera's typed chain or a free list,
  // which own their items.
  Ptr nextTyped;
  // Next batch of the camera's draw stack, in start order; not owning (the
  // typed chain owns every item on the stack, and an owning link both ways
  // would keep a dropped stack alive).
  CvxDrawBaseItem* next = nullptr;
  std::shared_ptr<CvxGraphic> graphics;  // every quad samples its bitmap
  bool antialiasing = false;             // smoothing asked for by the drawer
  bool colored = false;                  // carries colour multipliers
  bool hasColorOffsets = false;          // carries colour offsets
  int32_t blending = 0;                  // always 0
  std::optional<lumo::display::BlendMode> blend;  // none: normal
  CvxDrawItemType type = CvxDrawItemType::TILES;

  virtual void reset();                   // clears graphics, antialiasing and both links
  virtual void render(CvxCamera& camera);  // counts one draw call
};

} // namespace corvexa::graphics::tile
