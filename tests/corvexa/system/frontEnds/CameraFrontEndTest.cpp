/*
 * Follows cameras through adding, removing, resetting and resizing, and checks that the camera
 * list, the default draw targets, the IDs and the game's children stay in step. The first fixture
 * starts a game, clears its camera and logs the add and remove signals, so lists and IDs begin at
 * zero. The state switch cases start the game themselves, request a state or a reset, and run a
 * frame for it to take effect. They also check which cached graphics survive. The camera front end
 * and the current camera are reached through CvxG statics.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxState.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "lumo/display/Transform.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/display/Sprite.h"
#include "runtime/Callback.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using corvexa::test::GameHarness;
using runtime::make;
using Camera = std::shared_ptr<CvxCamera>;

// The game of this system started on a 960 x 540 stage, its first camera taken away again.
struct CameraFrontEndTest : testing::Test {
  GameHarness harness;
  std::string log;
  // Writes the ID the camera has at the moment of the signal, for example "+0"; later renumbering
  // does not alter the log.
  runtime::Callback<void(Camera)> added{[this](Camera c) { log += "+" + std::to_string(c->ID); }};
  runtime::Callback<void(Camera)> removed{[this](Camera c) { log += "-" + std::to_string(c->ID); }};

  CameraFrontEndTest() {
    harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
    CvxG::cameras->remove(CvxG::camera);
    CvxG::camera = nullptr;
    // Hooked up after the first camera is gone, so its removal does not show in the log.
    CvxG::cameras->cameraAdded->add(added);
    CvxG::cameras->cameraRemoved->add(removed);
  }
  corvexa::CvxGame& game() { return *harness.game; }
  // Gives -1 for a sprite that is not a child of the game. The camera must not be destroyed yet,
  // as destroy clears flashSprite.
  int32_t indexOf(const Camera& camera) { return game().getChildIndex(camera->flashSprite); }
};

TEST(CameraFrontEnd, BeforeTheFirstSwitchThereIsNoCamera) {
  GameHarness harness;
  harness.make(1920, 1080, nullptr, 1.0, 60, 60, true);
  EXPECT_TRUE(CvxG::cameras->list->empty());
  EXPECT_TRUE(CvxG::cameras->defaults->empty());
  // Both names refer to one list object, so a change made through either is seen by the other.
  EXPECT_EQ(CvxCamera::_defaultCameras, CvxG::cameras->defaults);
  EXPECT_EQ(CvxG::camera, nullptr);
  EXPECT_EQ(CvxG::cameras->get_bgColor(), 0xFF000000u);
  EXPECT_FALSE(CvxG::cameras->useBufferLocking);
}

TEST_F(CameraFrontEndTest, AddedCamerasLieBelowTheInputContainerInOrder) {
  auto first = CvxG::cameras->add(make<CvxCamera>());
  auto second = CvxG::cameras->add(make<CvxCamera>(), false);
  EXPECT_EQ(log, "+0+1");
  EXPECT_EQ(first->ID, 0);
  EXPECT_EQ(second->ID, 1);
  EXPECT_EQ(CvxG::cameras->list->length(), 2);
  EXPECT_EQ(CvxG::cameras->defaults->length(), 1);  // the second is no default draw target
  EXPECT_EQ(indexOf(first), 0);
  EXPECT_EQ(indexOf(second), 1);
  // The two camera sprites take indices 0 and 1 and push the container up; input stays above
  // whatever the cameras draw.
  EXPECT_EQ(game().getChildIndex(game()._inputContainer), 2);
}

TEST_F(CameraFrontEndTest, AddingTwiceListsTwice) {
  auto camera = make<CvxCamera>();
  CvxG::cameras->add(camera);
  CvxG::cameras->add(camera);
  EXPECT_EQ(CvxG::cameras->list->length(), 2);
  EXPECT_EQ(CvxG::cameras->defaults->length(), 2);
  // The second add numbers the same object again by its new list position, so 1 replaces 0.
  EXPECT_EQ(camera->ID, 1);
}

TEST_F(CameraFrontEndTest, RemovingRenumbersOnlyInTileMode) {
  auto cameras = [] {
    for (int i = 0; i < 3; i++) CvxG::cameras->add(make<CvxCamera>());
  };
  ASSERT_TRUE(CvxG::renderTile);
  cameras();
  // Of the IDs 0, 1, 2 the first goes, and the remaining two close up to 0 and 1.
  CvxG::cameras->remove((*CvxG::cameras->list)[0]);
  EXPECT_EQ((*CvxG::cameras->list)[0]->ID, 0);
  EXPECT_EQ((*CvxG::cameras->list)[1]->ID, 1);

  CvxG::cameras->reset();
  CvxG::renderTile = false;  // blit mode keeps the numbers
  // The reset above left one new camera. With it gone the next three get 0, 1, 2 again, so the 1
  // and 2 checked below are numbers left untouched.
  CvxG::cameras->remove(CvxG::camera);
  cameras();
  CvxG::cameras->remove((*CvxG::cameras->list)[0]);
  EXPECT_EQ((*CvxG::cameras->list)[0]->ID, 1);
  EXPECT_EQ((*CvxG::cameras->list)[1]->ID, 2);
  // A static that outlives this test, so it is put back to tile mode.
  CvxG::renderTile = true;
}

TEST_F(CameraFrontEndTest, RemoveWithoutDestroyKeepsTheCameraWhole) {
  auto camera = CvxG::cameras->add(make<CvxCamera>());
  log.clear();
  // The false argument takes the camera off both lists and off the game's children but does not
  // destroy it.
  CvxG::cameras->remove(camera, false);
  EXPECT_EQ(log, "-0");
  EXPECT_TRUE(camera->get_exists());
  EXPECT_NE(camera->flashSprite, nullptr);
  EXPECT_EQ(indexOf(camera), -1);
  EXPECT_TRUE(CvxG::cameras->list->empty());
  EXPECT_TRUE(CvxG::cameras->defaults->empty());

  log.clear();
  CvxG::cameras->remove(camera);  // no longer listed: nothing at all
  CvxG::cameras->remove(nullptr);
  EXPECT_EQ(log, "");
  EXPECT_TRUE(camera->get_exists());
}

TEST_F(CameraFrontEndTest, ResetLeavesOneNewDefaultCamera) {
  auto extra = CvxG::cameras->add(make<CvxCamera>(0, 0, 100, 100));
  CvxG::cameras->add(make<CvxCamera>(), false);
  log.clear();
  CvxG::cameras->reset();
  // The second camera had ID 1, yet it also logs 0: removing the first one renumbered it before
  // its own turn came.
  EXPECT_EQ(log, "-0-0+0");  // each old camera leaves, destroyed, then the new one comes
  EXPECT_FALSE(extra->get_exists());
  ASSERT_EQ(CvxG::cameras->list->length(), 1);
  Camera camera = (*CvxG::cameras->list)[0];
  EXPECT_EQ(CvxG::camera, camera);
  EXPECT_EQ(camera->ID, 0);
  EXPECT_EQ((*CvxG::cameras->defaults)[0], camera);
  EXPECT_EQ(CvxCamera::_defaultCameras, CvxG::cameras->defaults);
  EXPECT_EQ(camera->get_width(), 1920);
  EXPECT_EQ(camera->get_height(), 1080);
  EXPECT_EQ(game().get_numChildren(), 4);  // the camera, the input container and the two overlays
  EXPECT_EQ(game().getChildAt(0), camera->flashSprite);

  // A camera passed to reset is used in place of a newly made one.
  auto mine = make<CvxCamera>(0, 0, 10, 10);
  CvxG::cameras->reset(mine);
  EXPECT_EQ(CvxG::camera, mine);
}

TEST_F(CameraFrontEndTest, TheBackgroundColourCarriesOverAReset) {
  CvxG::cameras->reset();
  EXPECT_EQ(CvxG::camera->bgColor, 0xFF000000u);
  CvxG::cameras->add(make<CvxCamera>());
  EXPECT_EQ(CvxG::cameras->set_bgColor(0xFF204060u), 0xFF204060u);
  EXPECT_EQ((*CvxG::cameras->list)[1]->bgColor, 0xFF204060u);  // every camera, not only the default
  EXPECT_EQ(CvxG::cameras->get_bgColor(), 0xFF204060u);
  // The old cameras are destroyed by the reset, so the colour has to be carried over to the new
  // one.
  CvxG::cameras->reset();
  EXPECT_EQ(CvxG::camera->bgColor, 0xFF204060u);
}

TEST_F(CameraFrontEndTest, ResizeAppliesTheScaleModeToEveryCamera) {
  CvxG::cameras->reset();
  auto camera = CvxG::camera;
  EXPECT_EQ(camera->totalScaleX, 0.5);  // the 960 x 540 stage measured at init
  // Gives the scale mode the new stage size, 1920 / 1920 = 1; the resize call below passes it on
  // to the cameras.
  CvxG::scaleMode->onMeasure(1920, 1080);
  int resized = 0;
  runtime::Callback<void(Camera)> counter([&resized](Camera) { resized++; });
  CvxG::cameras->cameraResized->add(counter);
  CvxG::cameras->resize();
  // The callback refers to a local variable, so it must be off the signal before this function
  // returns.
  CvxG::cameras->cameraResized->remove(counter);
  EXPECT_EQ(resized, 1);
  EXPECT_EQ(camera->totalScaleX, 1);
  // The offset is half the scaled camera size: 1920 * 1 / 2 = 960 and 1080 * 1 / 2 = 540.
  EXPECT_EQ(camera->_flashOffset->x, 960);  // the sprite follows in the camera's next update
  EXPECT_EQ(camera->_flashOffset->y, 540);
  EXPECT_EQ(camera->_scrollRect->get_scrollRect()->width, 1920);
  EXPECT_EQ(camera->canvas->get_scaleX(), 1);
}

TEST_F(CameraFrontEndTest, TheCameraSpriteTreeFollowsItsGeometry) {
  auto camera = make<CvxCamera>(10, 20, 400, 200);  // scale mode factor 0.5
  auto flashSprite = camera->flashSprite;  // kept past destroy, which drops the camera's own reference
  auto& flash = *flashSprite;
  // The sprite's origin is the camera's centre: 10 * 0.5 = 5 for the position plus half the scaled
  // width, 400 * 0.5 / 2 = 100, gives 105.
  EXPECT_EQ(flash.get_x(), 10 * 0.5 + 100);
  EXPECT_EQ(flash.get_y(), 20 * 0.5 + 50);
  // Shifted back by the same half size, so the visible area starts at the camera's scaled
  // position, 105 - 100 = 5.
  EXPECT_EQ(camera->_scrollRect->get_x(), -100);
  EXPECT_EQ(camera->_scrollRect->get_y(), -50);
  auto clip = camera->_scrollRect->get_scrollRect();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->width, 200);
  EXPECT_EQ(clip->height, 100);
  EXPECT_EQ(camera->canvas->get_x(), 0);
  EXPECT_EQ(camera->canvas->get_scaleX(), 0.5);

  camera->set_zoom(2);
  // Zooming keeps the centre in place. The canvas is now 400 wide at scale 2 * 0.5 = 1 and starts
  // at -100, so it spans -100 to 300 around the middle, 100, of the 200 wide clip.
  EXPECT_EQ(camera->canvas->get_x(), -0.5 * 400 * 1 * 0.5);
  EXPECT_EQ(camera->canvas->get_scaleX(), 1);
  EXPECT_EQ(clip->width, 200);  // the clip stays at the initial zoom
  camera->set_x(30);
  EXPECT_EQ(flash.get_x(), 30 * 0.5 + 100);

  camera->set_visible(false);
  EXPECT_FALSE(flash.get_visible());
  // The tint takes the red, green and blue bytes, each over 255; the alpha byte 0x80 is ignored
  // and the alpha multiplier stays 1.
  camera->set_color(0x80FF8000u);
  auto tint = camera->canvas->get_transform()->get_colorTransform();
  EXPECT_EQ(tint->redMultiplier, 1);
  EXPECT_EQ(tint->greenMultiplier, 128 / 255.0);
  EXPECT_EQ(tint->blueMultiplier, 0);
  EXPECT_EQ(tint->alphaMultiplier, 1);

  auto scrollRect = camera->_scrollRect;
  camera->destroy();
  EXPECT_EQ(flash.get_numChildren(), 0);
  EXPECT_EQ(scrollRect->get_numChildren(), 0);
  EXPECT_EQ(camera->flashSprite, nullptr);
  EXPECT_EQ(camera->canvas, nullptr);
}

// --- the state switch ------------------------------------------------------------------------

struct StateSwitchTest : testing::Test {
  // Holds no game until a test calls start, so each test decides how it begins.
  GameHarness harness;
};

TEST_F(StateSwitchTest, EverySwitchGivesOneNewCameraWithTheOldBackground) {
  auto game = harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  ASSERT_EQ(CvxG::cameras->list->length(), 1);
  auto first = CvxG::camera;
  EXPECT_EQ(first->bgColor, 0xFF000000u);
  EXPECT_EQ(game->getChildAt(0), first->flashSprite);
  game->_state->set_bgColor(0xFF123456u);
  // A second camera, to show that the switch clears added cameras as well as the first.
  CvxG::cameras->add(make<CvxCamera>(0, 0, 50, 50));

  // The request takes effect in the frame run below.
  game->_requestedState = runtime::make<corvexa::CvxState>();
  harness.frameAt(17);
  ASSERT_EQ(CvxG::cameras->list->length(), 1);
  EXPECT_NE(CvxG::camera, first);
  EXPECT_FALSE(first->get_exists());
  EXPECT_EQ(CvxG::camera->bgColor, 0xFF123456u);
  EXPECT_EQ(CvxG::camera->ID, 0);
  EXPECT_EQ(game->getChildAt(0), CvxG::camera->flashSprite);
  EXPECT_EQ(game->getChildAt(1), game->_inputContainer);
}

TEST_F(StateSwitchTest, ASwitchKeepsOnlyPersistentAndUsedGraphics) {
  auto game = harness.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  auto used = CvxG::bitmap->create(1, 1, 1);
  used->set_useCount(1);
  auto persistent = CvxG::bitmap->create(1, 1, 2);
  persistent->persist = true;
  CvxG::bitmap->create(1, 1, 3);
  game->_requestedState = runtime::make<corvexa::CvxState>();
  harness.frameAt(17);
  EXPECT_EQ(CvxG::bitmap->get("1x1:1"), used);
  EXPECT_EQ(CvxG::bitmap->get("1x1:2"), persistent);
  EXPECT_EQ(CvxG::bitmap->get("1x1:3"), nullptr);
  EXPECT_EQ(CvxG::bitmap->_cache.size(), 2u);

  // Unlike the switch above, this also drops the used and the persistent graphic.
  game->_resetGame = true;  // a game reset empties the cache
  harness.frameAt(34);
  EXPECT_TRUE(CvxG::bitmap->_cache.empty());
  EXPECT_EQ(persistent->key, std::nullopt);
}

TEST_F(StateSwitchTest, TheGameSitsAtTheScaleModesOffset) {
  GameHarness wide(1000, 600);
  auto game = wide.start(1920, 1080, nullptr, 1.0, 60, 60, true);
  EXPECT_EQ(game->get_x(), 0);
  // The width limits the scale: 1000 / 1920 * 1080 = 562.5, cut to 562, which leaves 38 pixels of
  // height to split.
  EXPECT_EQ(game->get_y(), 19);  // ceil((600 - 562) / 2)
  wide.resize(961, 540);
  // Now the height limits the scale to 540 / 1080 = 0.5. The game is 960 wide, and the spare pixel
  // gives ceil(0.5) = 1.
  EXPECT_EQ(game->get_x(), 1);
  EXPECT_EQ(game->get_y(), 0);
  EXPECT_EQ(CvxG::camera->totalScaleX, 0.5);
}

} // namespace
