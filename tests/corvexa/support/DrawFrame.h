#pragma once
// The frame loop's draw for every camera, in its order: clear and fill, the state's draw, the
// batches (tile mode), the overlays. Pixel tests draw a state once with it and render the stage.
#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "lumo/display/Sprite.h"

namespace testing_support {

inline void drawFrame(corvexa::CvxState& state) {
  using corvexa::CvxG;
  using corvexa::graphics::tile::CvxDrawBaseItem;
  if (CvxG::renderTile) CvxDrawBaseItem::drawCalls = 0;
  corvexa::CvxCameraList& cameras = *CvxG::cameras->list;
  for (int32_t i = 0; i < cameras.length(); i++) {
    corvexa::CvxCamera& camera = *cameras[i];
    if (CvxG::renderBlit) {
      camera.checkResize();
      camera.fill(camera.bgColor, camera.useBgAlphaBlending);
      camera.screen->dirty = true;
    } else {
      camera.clearDrawStack();
      camera.canvas->get_graphics()->clear();
      camera.fill(camera.bgColor & 0x00FFFFFFu, camera.useBgAlphaBlending, (camera.bgColor >> 24) / 255.0);
    }
  }
  state.draw();
  for (int32_t i = 0; i < cameras.length(); i++) {
    if (CvxG::renderTile) cameras[i]->render();
    cameras[i]->drawFX();
    if (CvxG::renderBlit) cameras[i]->screen->dirty = true;
  }
}

} // namespace testing_support
