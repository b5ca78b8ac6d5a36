/*
 * Builds and animates the start-up screen: a background, a progress bar, a version text and two
 * copies of the logo under corner and scan-line overlays. create() lays everything out in one
 * buffer at double scale, update() derives the bar, the text and the fades from the percent alone,
 * and destroy() lets it all go. create() must come before update(), which uses the parts without
 * testing them.
 */
#include "corvexa/system/CvxPreloader.h"

#include "corvexa/CvxG.h"
#include "corvexa/system/CvxAssets.h"
#include "corvexa/system/CvxVersion.h"
#include "corvexa/system/EmbeddedGraphics.h"
#include "lumo/Lib.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/text/TextFormat.h"
#include "runtime/Make.h"
#include "runtime/Math.h"
#include "runtime/Number.h"

namespace corvexa::system {

using lumo::display::Bitmap;
using lumo::display::BitmapData;
using lumo::display::BlendMode;
using lumo::display::Sprite;

void CvxPreloader::create() {
  _buffer = runtime::make<Sprite>();
  _buffer->set_scaleY(2);
  _buffer->set_scaleX(2);
  addChild(_buffer);
  auto stage = lumo::Lib::current->get_stage();
  // Sizes are in buffer pixels: a 640 x 480 stage gives 320 x 240. Children are added from back to
  // front.
  _width = runtime::toInt(stage->get_stageWidth() / _buffer->get_scaleX());
  _height = runtime::toInt(stage->get_stageHeight() / _buffer->get_scaleY());

  _buffer->addChild(runtime::make<Bitmap>(runtime::make<BitmapData>(_width, _height, false, 0x00345E)));

  auto light = createBitmap(runtime::ClassRegistry::of<GraphicLogoLight>(), [this](Bitmap& bitmap) {
    bitmap.set_height(_height);
    bitmap.set_width(_height);
    // Centred after sizing, since x depends on the width: (320 - 240) * 0.5 = 40.
    bitmap.set_x((_width - bitmap.get_width()) * 0.5);
  });
  light->set_smoothing(true);
  _buffer->addChild(light);

  // One pixel wide, so that the horizontal scale set in update() is the bar's length in pixels.
  _bmpBar = runtime::make<Bitmap>(runtime::make<BitmapData>(1, 7, false, 0x5F6AFF));
  _bmpBar->set_x(4);
  _bmpBar->set_y(_height - 11);
  _buffer->addChild(_bmpBar);

  _text = runtime::make<lumo::text::TextField>();
  _text->set_defaultTextFormat(runtime::make<lumo::text::TextFormat>(CvxAssets::FONT_DEFAULT, 8, 0x5F6AFF));
  _text->set_embedFonts(true);
  _text->set_selectable(false);
  _text->set_multiline(false);
  _text->set_x(2);
  _text->set_y(_bmpBar->get_y() - 11);
  _text->set_width(200);
  _buffer->addChild(_text);

  _logo = makeLogo();
  _buffer->addChild(_logo);
  _logoGlow = makeLogo();
  _logoGlow->set_blendMode(BlendMode::SCREEN);
  _buffer->addChild(_logoGlow);

  auto corners = createBitmap(runtime::ClassRegistry::of<GraphicLogoCorners>(), [this](Bitmap& bitmap) {
    bitmap.set_width(_width);
    bitmap.set_height(_height);
    bitmap.set_x(0);
    bitmap.set_y(0);
  });
  corners->set_smoothing(true);
  _buffer->addChild(corners);

  auto lines = runtime::make<BitmapData>(_width, _height, false, 0xFFFFFF);
  // Blackens every second row from the top; the white rows between them complete the scan lines.
  for (int32_t y = 0; y < _height; y += 2)
    for (int32_t x = 0; x < _width; x++) lines->setPixel(x, y, 0x000000);
  auto scanLines = runtime::make<Bitmap>(lines);
  scanLines->set_blendMode(BlendMode::OVERLAY);
  scanLines->set_alpha(0.25);
  _buffer->addChild(scanLines);

  CvxBasePreloader::create();
}

std::shared_ptr<Sprite> CvxPreloader::makeLogo() {
  auto logo = runtime::make<Sprite>();
  CvxAssets::drawLogo(*logo->get_graphics());
  // The logo's 100-unit grid comes to half the buffer's height: 240 gives a scale of 1.2, so 120
  // pixels.
  const double scale = _height * 0.125 * 0.04;
  logo->set_scaleY(scale);
  logo->set_scaleX(scale);
  logo->set_x((_width - logo->get_width()) * 0.5);
  logo->set_y((_height - logo->get_height()) * 0.5);
  return logo;
}

void CvxPreloader::update(double percent) {
  // At x 4, the 8 pixels taken off leave a margin of 4 on either side when the bar is full.
  _bmpBar->set_scaleX((_width - 8) * percent);
  _text->set_text(CvxG::VERSION->toString() + " " + runtime::formatInt(runtime::toInt(percent * 100)) + "%");
  // The logo flickers in by bands of the percent. From 0.7 to 0.8 no band applies, so the last
  // alphas stay.
  if (percent < 0.1) {
    _logoGlow->set_alpha(0);
    _logo->set_alpha(0);
  } else if (percent < 0.15) {
    _logoGlow->set_alpha(runtime::Math::random());
    _logo->set_alpha(0);
  } else if (percent < 0.2) {
    _logoGlow->set_alpha(0);
    _logo->set_alpha(0);
  } else if (percent < 0.25) {
    _logoGlow->set_alpha(0);
    _logo->set_alpha(runtime::Math::random());
  } else if (percent < 0.7) {
    _logoGlow->set_alpha((percent - 0.45) / 0.45);
    _logo->set_alpha(1);
  } else if (percent > 0.8 && percent < 0.9) {
    // The glow fades out alone, at half strength by 0.85.
    _logoGlow->set_alpha(1 - (percent - 0.8) / 0.1);
    _logo->set_alpha(0);
  } else if (percent > 0.9) {
    // The whole buffer fades, overlays included: 0.95 gives an alpha of 0.5 and 1 gives 0.
    _buffer->set_alpha(1 - (percent - 0.9) / 0.1);
  }
}

void CvxPreloader::destroy() {
  // The test allows a call before create() or a second one.
  if (_buffer) removeChild(_buffer);
  _buffer = nullptr;
  _bmpBar = nullptr;
  _text = nullptr;
  _logo = nullptr;
  _logoGlow = nullptr;
  CvxBasePreloader::destroy();
}

} // namespace corvexa::system
