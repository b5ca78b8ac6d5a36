/*
 * Gives a state its own background and a way to close itself. With blit rendering each camera is
 * filled with the colour; otherwise the sprite that init made for tile rendering is drawn, in both
 * cases before the members. Closing goes through the parent, which is held weakly.
 */
#include "corvexa/CvxSubState.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/system/CvxBGSprite.h"
#include "lumo/display/BitmapData.h"
#include "runtime/Make.h"

namespace corvexa {

void CvxSubState::init(uint32_t bgColor) {
  CvxState::init();
  if (CvxG::renderTile) _bgSprite = runtime::make<system::CvxBGSprite>();
  // Comes after the sprite is made, so that the colour also reaches its pixel.
  set_bgColor(bgColor);
}

void CvxSubState::close() {
  std::shared_ptr<CvxState> parent = _parentState.lock();
  if (parent && parent->subState.get() == this) parent->closeSubState();
}

void CvxSubState::draw() {
  if (CvxG::renderBlit) {
    std::shared_ptr<CvxCameraList> cameras = get_cameras();
    for (int32_t i = 0; cameras && i < cameras->length(); i++)
      if (std::shared_ptr<CvxCamera> camera = (*cameras)[i]) camera->fill(_bgColor);
  } else if (_bgSprite) {
    _bgSprite->draw();
  }
  CvxState::draw();
}

void CvxSubState::destroy() {
  CvxState::destroy();
  closeCallback = nullptr;
  openCallback = nullptr;
  _parentState.reset();
  _bgSprite = nullptr;
}

uint32_t CvxSubState::set_bgColor(uint32_t value) {
  if (CvxG::renderTile && _bgSprite) _bgSprite->get_pixels()->setPixel32(0, 0, value);
  _bgColor = value;
  return _bgColor;
}

} // namespace corvexa
