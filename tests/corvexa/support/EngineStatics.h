/*
 * Fixture base that snapshots engine statics while its members are initialised, sets a 1920 x 1080
 * game at zoom 1 and scale 1 in the constructor body, and writes the snapshot back in the
 * destructor. A derived fixture is built after this one and destroyed before it, so its own
 * changes to these statics are undone too.
 */
#pragma once
// Keeps the engine's class-wide values from leaking between tests: the
// statics exist, the logical size is the game's, and whatever a test changed
// is put back afterwards.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"

namespace testing_support {

class EngineStatics : public testing::Test {
protected:
  EngineStatics() {
    auto& mode = *corvexa::CvxG::scaleMode;
    // Has to be read before set(1, 1) below overwrites the scale in place.
    savedScale = {mode.scale->x, mode.scale->y};
    corvexa::CvxG::width = corvexa::CvxG::initialWidth = 1920;
    corvexa::CvxG::height = corvexa::CvxG::initialHeight = 1080;
    corvexa::CvxG::initialZoom = 1;
    mode.scale->set(1, 1);
  }
  ~EngineStatics() override {
    using corvexa::CvxG;
    CvxG::camera = saved.camera;
    CvxG::renderBlit = saved.renderBlit;
    CvxG::renderTile = saved.renderTile;
    CvxG::width = saved.width;
    CvxG::height = saved.height;
    CvxG::initialWidth = saved.initialWidth;
    CvxG::initialHeight = saved.initialHeight;
    CvxG::initialZoom = saved.initialZoom;
    CvxG::scaleMode->scale->set(savedScale.x, savedScale.y);
    corvexa::CvxCamera::_defaultCameras = saved.defaultCameras;
    corvexa::CvxCamera::defaultZoom = saved.defaultZoom;
    corvexa::CvxObject::defaultPixelPerfectPosition = saved.pixelPerfect;
    // Not part of the snapshot: it becomes false whatever it was before the test.
    corvexa::CvxSprite::defaultImageFailed = false;
  }

private:
  // Members initialise in declaration order, so this stays above saved, whose initialisers read
  // the statics that initStatics() makes.
  bool staticsMade_ = (corvexa::CvxG::initStatics(), true);  // before anything below is saved
  struct {
    std::shared_ptr<corvexa::CvxCamera> camera = corvexa::CvxG::camera;
    bool renderBlit = corvexa::CvxG::renderBlit;
    bool renderTile = corvexa::CvxG::renderTile;
    int32_t width = corvexa::CvxG::width;
    int32_t height = corvexa::CvxG::height;
    int32_t initialWidth = corvexa::CvxG::initialWidth;
    int32_t initialHeight = corvexa::CvxG::initialHeight;
    double initialZoom = corvexa::CvxG::initialZoom;
    std::shared_ptr<corvexa::CvxCameraList> defaultCameras = corvexa::CvxCamera::_defaultCameras;
    double defaultZoom = corvexa::CvxCamera::defaultZoom;
    bool pixelPerfect = corvexa::CvxObject::defaultPixelPerfectPosition;
  } saved;
  struct {
    double x = 0;
    double y = 0;
  } savedScale;
};

} // namespace testing_support
