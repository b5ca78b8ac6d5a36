/*
 * Keeps the camera list, the default draw targets and the game object's display children in step
 * as cameras come and go. Adding and removing both need CvxG::game and throw without it. init must
 * run first, since it makes the lists and signals the other methods use, and reset is what sets
 * CvxG::camera.
 */
#include "corvexa/system/frontEnds/CameraFrontEnd.h"

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace corvexa::system::frontEnds {

void CameraFrontEnd::init() {
  cameraAdded = runtime::make<util::CvxSignal1<Camera>>();
  cameraRemoved = runtime::make<util::CvxSignal1<Camera>>();
  cameraResized = runtime::make<util::CvxSignal1<Camera>>();
  list = std::make_shared<CvxCameraList>();
  defaults = std::make_shared<CvxCameraList>();
  CvxCamera::_defaultCameras = defaults;
}

namespace {

CvxGame& gameObject() {
  if (!CvxG::game) runtime::throwNullAccess();
  return *CvxG::game;
}

} // namespace

CameraFrontEnd::Camera CameraFrontEnd::add(const Camera& camera, bool defaultDrawTarget) {
  if (!camera) runtime::throwNullAccess();
  CvxGame& game = gameObject();
  game.addChildAt(camera->flashSprite, game.getChildIndex(game._inputContainer));
  list->push(camera);
  if (defaultDrawTarget) defaults->push(camera);
  // The ID is set before the signal goes out, so listeners can use it; a third camera gets 2.
  camera->ID = list->length() - 1;
  cameraAdded->dispatch(camera);
  return camera;
}

// The camera is taken by value on purpose: reset passes a list element, and the copy stays valid
// after splice removes that element.
void CameraFrontEnd::remove(Camera camera, bool destroy) {
  int32_t index = camera ? list->indexOf(camera) : -1;
  if (index == -1) return;
  gameObject().removeChild(camera->flashSprite);
  list->splice(index, 1);
  defaults->remove(camera);
  // In tile mode the IDs must match the list positions again: when camera 1 of 0, 1, 2 leaves,
  // camera 2 becomes 1. In other modes the IDs stay as they were.
  if (CvxG::renderTile)
    for (int32_t i = 0; i < list->length(); i++) (*list)[i]->ID = i;
  if (destroy) camera->destroy();
  // Listeners are told last, when the camera is already off the lists and, if asked for,
  // destroyed.
  cameraRemoved->dispatch(camera);
}

// Each remove shortens the list by one, which ends the loop. The loop destroys every listed
// camera, so the one passed in should not be listed.
void CameraFrontEnd::reset(Camera newCamera) {
  while (!list->empty()) remove((*list)[0]);
  if (!newCamera) newCamera = runtime::make<CvxCamera>(0, 0, CvxG::width, CvxG::height);
  CvxG::camera = add(newCamera);
  newCamera->ID = 0;
  CvxCamera::_defaultCameras = defaults;
}

void CameraFrontEnd::resize() {
  for (int32_t i = 0; i < list->length(); i++) (*list)[i]->onResize();
}

uint32_t CameraFrontEnd::get_bgColor() const {
  return CvxG::camera ? CvxG::camera->bgColor : 0xFF000000u;
}

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
  for (int32_t i = 0; i < list->length(); i++) (*list)[i]->bgColor = color;
  return color;
}

} // namespace corvexa::system::frontEnds
