#include <gtest/gtest.h>

#include <memory>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/support/EngineStatics.h"
#include "runtime/Callback.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using runtime::make;
using Camera = std::shared_ptr<CvxCamera>;

// Counts cameraResized while it lives.
class ResizeCounter {
public:
  ResizeCounter() { CvxG::cameras->cameraResized->add(listener_); }
  ~ResizeCounter() { CvxG::cameras->cameraResized->remove(listener_); }
  int count = 0;
  Camera lastCamera;

private:
  runtime::Callback<void(Camera)> listener_{[this](Camera camera) {
    count++;
    lastCamera = camera;
  }};
};

using CvxCameraTest = testing_support::EngineStatics;

TEST_F(CvxCameraTest, ACameraMadeWithoutArgumentsShowsTheWholeGame) {
  CvxCamera::defaultZoom = 1;
  CvxG::scaleMode->scale->set(0.5, 0.5);
  auto camera = make<CvxCamera>();
  EXPECT_EQ(camera->get_width(), 1920);
  EXPECT_EQ(camera->get_height(), 1080);
  EXPECT_EQ(camera->get_zoom(), 1);
  EXPECT_EQ(camera->initialZoom, 1);
  EXPECT_EQ(camera->scaleX, 1);
  EXPECT_EQ(camera->totalScaleX, 0.5);
  EXPECT_EQ(camera->viewOffsetX, 0);
  EXPECT_EQ(camera->viewOffsetY, 0);
  EXPECT_EQ(camera->viewOffsetWidth, 1920);
  EXPECT_EQ(camera->viewOffsetHeight, 1080);
  EXPECT_EQ(camera->viewWidth, 1920);
  EXPECT_EQ(camera->viewHeight, 1080);
  EXPECT_EQ(camera->_flashOffset->x, 480);
  EXPECT_EQ(camera->_flashOffset->y, 270);
  EXPECT_EQ(camera->scroll->x, 0);
  EXPECT_FALSE(camera->pixelPerfectRender);
}

TEST_F(CvxCameraTest, AZoomOfZeroTakesTheDefaultZoom) {
  CvxCamera::defaultZoom = 2;
  auto camera = make<CvxCamera>(0, 0, -5, 0, 0);
  EXPECT_EQ(camera->get_width(), 1920);
  EXPECT_EQ(camera->get_height(), 1080);
  EXPECT_EQ(camera->initialZoom, 2);
  EXPECT_EQ(camera->get_zoom(), 2);
  EXPECT_EQ(camera->viewOffsetX, 0);  // offsets are measured against the initial zoom
}

TEST_F(CvxCameraTest, ZoomingInShowsTheMiddleOfTheView) {
  auto camera = make<CvxCamera>(0, 0, 1920, 1080, 1);
  EXPECT_EQ(camera->set_zoom(2), 2);
  EXPECT_EQ(camera->viewOffsetX, 480);
  EXPECT_EQ(camera->viewOffsetWidth, 1440);
  EXPECT_EQ(camera->viewWidth, 960);
  EXPECT_EQ(camera->viewOffsetY, 270);
  EXPECT_EQ(camera->viewHeight, 540);
  camera->set_zoom(0.5);
  EXPECT_EQ(camera->viewOffsetX, -960);
  EXPECT_EQ(camera->viewWidth, 3840);
  EXPECT_EQ(camera->initialZoom, 1);
}

TEST_F(CvxCameraTest, SizeChangesAreAnnounced) {
  ResizeCounter counter;
  auto camera = make<CvxCamera>(0, 0, 100, 50);
  EXPECT_EQ(counter.count, 3);  // width, height, scale
  EXPECT_EQ(counter.lastCamera, camera);
  EXPECT_EQ(camera->set_width(100), 100);  // unchanged: nothing happens
  EXPECT_EQ(camera->set_width(0), 0);
  EXPECT_EQ(camera->set_height(-1), -1);
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(camera->get_width(), 100);
  camera->set_zoom(2);
  camera->set_width(200);
  EXPECT_EQ(counter.count, 5);
  EXPECT_EQ(camera->viewOffsetX, 50);  // keeps the zoom it has
  EXPECT_EQ(camera->viewOffsetWidth, 150);
}

TEST_F(CvxCameraTest, OnResizeAppliesTheNewWindowScale) {
  auto camera = make<CvxCamera>(0, 0, 1920, 1080);
  CvxG::scaleMode->scale->set(0.5, 0.25);
  ResizeCounter counter;
  camera->onResize();
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(camera->totalScaleX, 0.5);
  EXPECT_EQ(camera->totalScaleY, 0.25);
  EXPECT_EQ(camera->_flashOffset->x, 480);
  EXPECT_EQ(camera->_flashOffset->y, 135);
}

TEST_F(CvxCameraTest, TheBackgroundComesFromTheDefaultCamera) {
  CvxG::camera = nullptr;
  auto first = make<CvxCamera>();
  EXPECT_EQ(first->bgColor, 0xFF000000u);
  first->bgColor = 0xFF336699u;
  CvxG::camera = first;
  auto second = make<CvxCamera>();
  EXPECT_EQ(second->bgColor, 0xFF336699u);
}

TEST_F(CvxCameraTest, DestroyKeepsTheBackgroundAndHandsTheScrollBack) {
  auto camera = make<CvxCamera>();
  camera->bgColor = 0xFF010203u;
  auto scroll = camera->scroll;
  camera->destroy();
  EXPECT_FALSE(camera->get_exists());
  EXPECT_EQ(camera->scroll, nullptr);
  EXPECT_TRUE(scroll->_inPool);
  EXPECT_EQ(camera->bgColor, 0xFF010203u);
}

TEST_F(CvxCameraTest, BlitRenderingSaysItIsNotThereYet) {
  CvxG::renderBlit = true;
  EXPECT_ANY_THROW(make<CvxCamera>());
}

} // namespace
