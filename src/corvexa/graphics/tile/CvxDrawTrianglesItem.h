#pragma once
// A batch of textured triangles of one graphic, drawn with a bitmap fill.
// Nothing fills one yet; cameras recycle them with their other batches.
#include <cstdint>
#include <memory>

#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "runtime/Array.h"

namespace corvexa::graphics::tile {

class CvxDrawTrianglesItem : public CvxDrawBaseItem {
  friend runtime::Access;

protected:
  CvxDrawTrianglesItem() = default;

public:
  using Ptr = std::shared_ptr<CvxDrawTrianglesItem>;

  std::shared_ptr<runtime::Array<double>> vertices;  // x, y pairs on the canvas
  std::shared_ptr<runtime::Array<int32_t>> indices;  // three vertex numbers per triangle
  std::shared_ptr<runtime::Array<double>> uvtData;   // texture coordinates, as drawTriangles takes them
  std::shared_ptr<runtime::Array<int32_t>> colors;   // a colour per vertex; not drawn
  // Where a producer writes next.
  int32_t verticesPosition = 0;
  int32_t indicesPosition = 0;
  int32_t colorsPosition = 0;

  void init();

  int32_t get_numTriangles() const;

  void render(CvxCamera& camera) override;  // tile mode only; nothing under three indices
  void reset() override;                    // empties the arrays in place
};

} // namespace corvexa::graphics::tile
