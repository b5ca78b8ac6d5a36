/*
 * Fills camera views by stretching a single white pixel, with colorTransform giving the colour.
 * The sprite's own position plays no part in the drawing.
 */
#include "corvexa/system/CvxBGSprite.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/math/CvxMatrix.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"

namespace corvexa::system {

void CvxBGSprite::init() {
  CvxSprite::init();
  makeGraphic(1, 1, 0xFFFFFFFF, true, CvxG::bitmap->getUniqueKey("bg_graphic_"));
  scrollFactor->set();
}

void CvxBGSprite::draw() {
  std::shared_ptr<CvxCameraList> cameras = get_cameras();
  if (!cameras) return;
  for (int32_t i = 0; i < cameras->length(); i++) {
    std::shared_ptr<CvxCamera> camera = (*cameras)[i];
    if (!camera || !camera->get_visible() || !camera->get_exists()) continue;
    // The matrix is reused for each camera; without the reset the scales would multiply. A 640 x
    // 480 view turns the 1 x 1 pixel into 640 x 480.
    _matrix->identity();
    _matrix->scale(camera->viewWidth, camera->viewHeight);
    camera->drawPixels(get_frame(), nullptr, *_matrix, colorTransform, std::nullopt, false, nullptr);
  }
}

} // namespace corvexa::system
