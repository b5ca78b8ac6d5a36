/*
 * Draws a batch of indexed triangles with a bitmap fill and empties it for reuse. init has to run
 * first, because the triangle count, render and reset all use the arrays it creates.
 */
#include "corvexa/graphics/tile/CvxDrawTrianglesItem.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "lumo/display/Sprite.h"
#include "runtime/Exception.h"

namespace corvexa::graphics::tile {

void CvxDrawTrianglesItem::init() {
  runtime::Object::init();
  colors = std::make_shared<runtime::Array<int32_t>>();
  uvtData = std::make_shared<runtime::Array<double>>();
  indices = std::make_shared<runtime::Array<int32_t>>();
  vertices = std::make_shared<runtime::Array<double>>();
  type = CvxDrawItemType::TRIANGLES;
}

// Integer division ignores an incomplete triangle: 7 indices count as 2.
int32_t CvxDrawTrianglesItem::get_numTriangles() const { return indices->length() / 3; }

void CvxDrawTrianglesItem::render(CvxCamera& camera) {
  if (!CvxG::renderTile) return;
  if (get_numTriangles() <= 0) return;
  if (!graphics || !camera.canvas) runtime::throwNullAccess();
  const std::shared_ptr<lumo::display::Graphics>& target = camera.canvas->get_graphics();
  // Smoothing is on when either the camera or the batch asks for it.
  target->beginBitmapFill(graphics->get_bitmap(), nullptr, true, camera.antialiasing || antialiasing);
  target->drawTriangles(vertices, indices, uvtData, lumo::display::TriangleCulling::NONE);
  target->endFill();
  CvxDrawBaseItem::render(camera);
}

void CvxDrawTrianglesItem::reset() {
  CvxDrawBaseItem::reset();
  vertices->clear();
  indices->clear();
  uvtData->clear();
  colors->clear();
  // The write positions restart with the emptied arrays, so they cannot point past the end.
  verticesPosition = 0;
  indicesPosition = 0;
  colorsPosition = 0;
}

} // namespace corvexa::graphics::tile
