/*
 * Records a rectangle on a single surface sprite and renders that surface into the pixels of a
 * target sprite. drawRect discards what the surface held and ends in updateSpriteGraphic, which
 * also works alone after drawing through flashGfx.
 */
#include "corvexa/util/CvxSpriteUtil.h"

#include "corvexa/CvxSprite.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa::util {

namespace {
// Takes the top byte as a fraction: 0x80FF0000 gives 128 / 255, about 0.5.
double alphaOf(uint32_t color) { return ((color >> 24) & 0xFF) / 255.0; }
} // namespace

const std::shared_ptr<lumo::display::Sprite>& CvxSpriteUtil::flashGfxSprite() {
  // Made on the first call and kept from then on, so callers share one surface.
  static const auto surface = runtime::make<lumo::display::Sprite>();
  return surface;
}

const std::shared_ptr<lumo::display::Graphics>& CvxSpriteUtil::flashGfx() { return flashGfxSprite()->get_graphics(); }

std::shared_ptr<CvxSprite> CvxSpriteUtil::drawRect(const std::shared_ptr<CvxSprite>& sprite, double x, double y,
                                                   double width, double height, uint32_t fillColor,
                                                   LineStyleRecord* lineStyle, DrawOptionsRecord* drawStyle) {
  lumo::display::Graphics& gfx = *flashGfx();
  // Without this, the shapes of an earlier call would be rendered into this sprite as well.
  gfx.clear();
  if (lineStyle) {
    const uint32_t lineColor = lineStyle->color.value_or(0xFF000000u);
    if (!lineStyle->thickness) lineStyle->thickness = 1;
    if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
    if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
    // Colour and alpha go in separately: 0xFF00FF00 becomes 0x00FF00 and 1.0.
    gfx.lineStyle(lineStyle->thickness, lineColor & 0xFFFFFF, alphaOf(lineColor), *lineStyle->pixelHinting,
                  lineStyle->scaleMode, lineStyle->capsStyle, lineStyle->jointStyle, lineStyle->miterLimit);
  }
  if (fillColor != 0) gfx.beginFill(fillColor & 0xFFFFFF, alphaOf(fillColor));
  gfx.drawRect(x, y, width, height);
  gfx.endFill();
  return updateSpriteGraphic(sprite, drawStyle);
}

std::shared_ptr<CvxSprite> CvxSpriteUtil::updateSpriteGraphic(const std::shared_ptr<CvxSprite>& sprite,
                                                              DrawOptionsRecord* drawStyle) {
  if (!sprite) runtime::throwNullAccess();
  DrawOptionsRecord defaults;
  // The local record stands in for a missing one, so the lines below need no null checks.
  if (!drawStyle) drawStyle = &defaults;
  if (!drawStyle->smoothing) drawStyle->smoothing = false;
  auto pixels = sprite->get_pixels();
  if (!pixels) runtime::throwNullAccess();
  // Matrix, colour transform and clip rectangle are passed as null where the record has none.
  pixels->draw(std::static_pointer_cast<lumo::display::DisplayObject>(flashGfxSprite()), drawStyle->matrix.get(),
               drawStyle->colorTransform.get(), drawStyle->blendMode, drawStyle->clipRect.get(),
               *drawStyle->smoothing);
  sprite->dirty = true;
  return sprite;
}

} // namespace corvexa::util
