/*
 * Checks how a camera derives its size, view, display objects and background, and how it takes
 * them apart again. The tests set the engine's statics, make a camera from them, change one
 * property and compare the derived values. The order matters: a camera takes up the window scale
 * when made and again in onResize, so a scale set in between does not count until then. Sizes are
 * in game pixels, while positions of display objects are in window pixels, which brings the scale
 * into the expected numbers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/support/EngineStatics.h"
#include "lumo/display/Sprite.h"
#include "lumo/geom/Rectangle.h"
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
  // The same listener_ goes to add and remove. It captures this, so a registration outliving the
  // counter would write to a destroyed object.
  ResizeCounter() { CvxG::cameras->cameraResized->add(listener_); }
  ~ResizeCounter() { CvxG::cameras->cameraResized->remove(listener_); }
  int count = 0;
  Camera lastCamera;

private:
  // Holding the camera by shared pointer keeps it alive until the next announcement or the
  // counter's end.
  runtime::Callback<void(Camera)> listener_{[this](Camera camera) {
    count++;
    lastCamera = camera;
  }};
};

using CvxCameraTest = testing_support::EngineStatics;

// The total scale is zoom times window scale, 1 * 0.5, and the flash offset is half the size in
// window pixels: 1920 * 0.5 / 2 = 480.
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

// A width of -5 and a height of 0 both fall back to the game's size, just as the zoom falls back
// to the default.
TEST_F(CvxCameraTest, AZoomOfZeroTakesTheDefaultZoom) {
  CvxCamera::defaultZoom = 2;
  auto camera = make<CvxCamera>(0, 0, -5, 0, 0);
  EXPECT_EQ(camera->get_width(), 1920);
  EXPECT_EQ(camera->get_height(), 1080);
  EXPECT_EQ(camera->initialZoom, 2);
  EXPECT_EQ(camera->get_zoom(), 2);
  EXPECT_EQ(camera->viewOffsetX, 0);  // offsets are measured against the initial zoom
}

// The offset is size / 2 * (zoom - initial zoom) / zoom: 960 * 1 / 2 = 480 at zoom 2, and 960 *
// -0.5 / 0.5 = -960 at zoom 0.5. The view is the size less twice the offset, so 960 and 3840;
// viewOffsetWidth is its right edge, 1920 - 480 = 1440.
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
  // Sizes of zero or less are refused without an announcement, yet the setter returns its
  // argument. Only get_width tells what was kept.
  EXPECT_EQ(camera->set_width(0), 0);
  EXPECT_EQ(camera->set_height(-1), -1);
  EXPECT_EQ(counter.count, 3);
  EXPECT_EQ(camera->get_width(), 100);
  // The zoom change announces once and the new width once, taking the count from 3 to 5. The view
  // follows the new width: 200 / 2 * (2 - 1) / 2 = 50.
  camera->set_zoom(2);
  camera->set_width(200);
  EXPECT_EQ(counter.count, 5);
  EXPECT_EQ(camera->viewOffsetX, 50);  // keeps the zoom it has
  EXPECT_EQ(camera->viewOffsetWidth, 150);
}

// At once, not in the next update, which a paused game does not run.
TEST_F(CvxCameraTest, OnResizeAppliesTheNewWindowScaleAndMovesTheCameraThere) {
  // The camera is made before the scale changes, so it still holds the old one. The counter comes
  // after both and does not see the announcements made during construction.
  auto camera = make<CvxCamera>(100, 40, 1920, 1080);
  CvxG::scaleMode->scale->set(0.5, 0.25);
  ResizeCounter counter;
  camera->onResize();
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(camera->totalScaleX, 0.5);
  EXPECT_EQ(camera->totalScaleY, 0.25);
  // Each axis uses its own scale: 1920 * 0.5 / 2 = 480 and 1080 * 0.25 / 2 = 135. The root adds
  // the camera's scaled position, 100 * 0.5 and 40 * 0.25.
  EXPECT_EQ(camera->_flashOffset->x, 480);
  EXPECT_EQ(camera->_flashOffset->y, 135);
  EXPECT_EQ(camera->flashSprite->get_x(), 50 + 480);
  EXPECT_EQ(camera->flashSprite->get_y(), 10 + 135);
}

// The colour is taken from CvxG::camera during construction, with opaque black when there is none.
// That is why the default camera is set between the two.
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
  // destroy clears the camera's own pointer, so this copy is needed to see that the point went
  // back to its pool.
  auto scroll = camera->scroll;
  camera->destroy();
  EXPECT_FALSE(camera->get_exists());
  EXPECT_EQ(camera->scroll, nullptr);
  EXPECT_TRUE(scroll->_inPool);
  EXPECT_EQ(camera->bgColor, 0xFF010203u);
}

// The root sits at the camera's centre and the clip is shifted back by half its size, -480 and
// -270, so the picture lies about that centre.
TEST_F(CvxCameraTest, TheDisplayObjectsFollowTheZoomAboutTheCentre) {
  CvxG::scaleMode->scale->set(0.5, 0.5);
  auto camera = make<CvxCamera>(100, 40, 1920, 1080, 1);
  // flashSprite -> _scrollRect -> canvas
  ASSERT_EQ(camera->flashSprite->get_numChildren(), 1);
  EXPECT_EQ(camera->flashSprite->getChildAt(0), camera->_scrollRect);
  EXPECT_EQ(camera->_scrollRect->getChildAt(0), camera->canvas);
  EXPECT_EQ(camera->flashSprite->get_x(), 100 * 0.5 + 480);
  EXPECT_EQ(camera->flashSprite->get_y(), 40 * 0.5 + 270);
  auto clip = camera->_scrollRect->get_scrollRect();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->width, 960);
  EXPECT_EQ(clip->height, 540);
  EXPECT_EQ(camera->_scrollRect->get_x(), -480);
  EXPECT_EQ(camera->_scrollRect->get_y(), -270);
  EXPECT_EQ(camera->canvas->get_x(), 0);
  EXPECT_EQ(camera->canvas->get_scaleX(), 0.5);

  camera->set_zoom(2);
  // Game x 960 lands at 960 * 1 - 480 = 480, the middle of the 960 wide clip, as it did at zoom 1
  // with 960 * 0.5. This shift keeps the centre still while zooming.
  EXPECT_EQ(camera->canvas->get_x(), -960 * 0.5);
  EXPECT_EQ(camera->canvas->get_y(), -540 * 0.5);
  EXPECT_EQ(camera->canvas->get_scaleX(), 2 * 0.5);
  EXPECT_EQ(camera->canvas->get_scaleY(), 2 * 0.5);
  EXPECT_EQ(camera->_scrollRect->get_scrollRect()->width, 960);  // the clip stays the camera's rectangle

  camera->set_x(10);
  EXPECT_EQ(camera->flashSprite->get_x(), 10 * 0.5 + 480);
}

// The getter returns the colour whole, but its alpha byte of 0x80 does not reach the transform.
// The other bytes become multipliers over 255: 0xFF gives 1, 0x80 gives 128 / 255, 0 gives 0.
TEST_F(CvxCameraTest, ColourTintsTheCanvasWithoutTouchingItsAlpha) {
  auto camera = make<CvxCamera>();
  EXPECT_EQ(camera->get_color(), 0xFFFFFFFFu);
  EXPECT_EQ(camera->set_color(0x80FF8000u), 0x80FF8000u);
  auto transform = camera->canvas->get_transform()->get_colorTransform();
  EXPECT_EQ(transform->redMultiplier, 1);
  EXPECT_EQ(transform->greenMultiplier, 128 / 255.0);
  EXPECT_EQ(transform->blueMultiplier, 0);
  EXPECT_EQ(transform->alphaMultiplier, 1);
}

// The root holds the clip and the canvas, so hiding it hides all that the camera draws.
TEST_F(CvxCameraTest, VisibilityReachesTheRootSprite) {
  auto camera = make<CvxCamera>();
  EXPECT_FALSE(camera->set_visible(false));
  EXPECT_FALSE(camera->get_visible());
  EXPECT_FALSE(camera->flashSprite->get_visible());
  camera->set_visible(true);
  EXPECT_TRUE(camera->flashSprite->get_visible());
}

// The colour's alpha byte is 0 here, yet the paint takes the alpha passed as the last argument.
// The corners run clockwise from the top left, with 50 + 100 + 1 = 151 and 25 + 50 + 1 = 76.
TEST_F(CvxCameraTest, TileFillsReachOnePixelBeyondTheView) {
  auto camera = make<CvxCamera>(0, 0, 200, 100);
  camera->set_zoom(2);
  camera->fill(0x123456, true, 128 / 255.0);
  const auto& commands = camera->canvas->get_graphics()->_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& path = std::get<render::PathFill>(commands[0].data);
  EXPECT_EQ(path.paint.rgb, 0x123456u);
  EXPECT_EQ(path.paint.alpha, 128 / 255.0);
  // view (50, 25, 100, 50), one pixel more on every side
  EXPECT_EQ(path.points, (std::vector<double>{49, 24, 151, 24, 151, 76, 49, 76}));
}

TEST_F(CvxCameraTest, ATileFillAtEffectAlphaZeroDrawsNothing) {
  auto camera = make<CvxCamera>(0, 0, 200, 100);
  camera->fill(0x123456, true, 0);
  EXPECT_TRUE(camera->canvas->get_graphics()->_commands().empty());
  // Given graphics of its own, fill draws there and leaves the camera's canvas empty.
  auto other = make<lumo::display::Sprite>();
  camera->fill(0x123456, false, 1, other->get_graphics());
  EXPECT_TRUE(camera->canvas->get_graphics()->_commands().empty());
  EXPECT_EQ(other->get_graphics()->_commands().size(), 1u);
}

TEST_F(CvxCameraTest, DestroyTakesTheDisplayObjectsApart) {
  auto camera = make<CvxCamera>();
  // These copies keep the objects alive past destroy, which nulls the camera's pointers, so their
  // state can still be read.
  auto flashSprite = camera->flashSprite;
  auto canvas = camera->canvas;
  auto child = make<lumo::display::Sprite>();
  // A child the camera did not make itself must be removed as well.
  canvas->addChild(child);
  auto targetOffset = camera->targetOffset;
  camera->destroy();
  EXPECT_EQ(flashSprite->get_numChildren(), 0);
  EXPECT_EQ(canvas->get_numChildren(), 0);
  EXPECT_EQ(camera->canvas, nullptr);
  EXPECT_EQ(camera->flashSprite, nullptr);
  EXPECT_EQ(camera->_helperMatrix, nullptr);
  EXPECT_TRUE(targetOffset->_inPool);
  // set_x normally moves flashSprite, which is null by now, so the setter has to cope with a
  // missing root.
  camera->set_x(5);  // harmless afterwards
}


} // namespace
