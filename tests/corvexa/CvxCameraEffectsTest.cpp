/*
 * Steps a camera by hand and checks what one step does to its flash, fade, shake, scroll bounds
 * and target following. The tests write the camera's fields directly, call update with an elapsed
 * time in seconds, then read the scroll, the root sprite or the fills recorded on the canvas.
 * update advances the state and drawFX records the overlays, so a test that looks at fills has to
 * call both in that order. The scale set by the fixture must be in place before a camera is made,
 * since the expected root position of 480, 270 derives from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <variant>

#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "lumo/display/Sprite.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxCameraFollowStyle;
using corvexa::CvxG;
using corvexa::CvxObject;
using corvexa::util::CvxAxes;
using runtime::make;

// A game of 1920 × 1080 at 60 steps a second in tile mode, made but not started.
class CvxCameraEffectsTest : public testing::Test {
protected:
  // The window scale of 0.5 matches a 1920 × 1080 game in the 960 × 540 stage. A full-size camera
  // at 0, 0 therefore rests with its root at 1920 * 0.5 / 2 = 480 and 1080 * 0.5 / 2 = 270.
  CvxCameraEffectsTest() {
    harness.make(1920, 1080, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 60, 60, true);
    CvxG::scaleMode->scale->set(0.5, 0.5);
  }
  std::shared_ptr<CvxCamera> makeCamera(int32_t width = 1920, int32_t height = 1080) {
    return make<CvxCamera>(0, 0, width, height);
  }
  // Hands back a reference into the canvas's graphics, so the camera must outlive its use. Fills
  // pile up there until clear is called, which is why the tests compare running totals.
  static const std::vector<lumo::display::Graphics::Command>& commands(const CvxCamera& camera) {
    return camera.canvas->get_graphics()->_commands();
  }
  // std::get throws if the command is not a path fill, so a different kind of command fails the
  // test too.
  static double fillAlpha(const lumo::display::Graphics::Command& command) {
    return std::get<render::PathFill>(command.data).paint.alpha;
  }

  corvexa::test::GameHarness harness{960, 540, "opengl"};
  int calls = 0;
  // Captures the fixture, so all copies handed to cameras raise the same counter.
  runtime::Callback<void()> countCall{[this] { calls++; }};
};

// Without a target, bounds or a running effect, the scroll must come through untouched, while the
// root's position and filters are written again whatever they held.
TEST_F(CvxCameraEffectsTest, WithTheDefaultsAnUpdateOnlyPutsTheRootBack) {
  auto camera = makeCamera();
  ASSERT_TRUE(CvxG::renderTile);
  camera->scroll->set(12, 34);
  // Wrong values on purpose: a later 480 and a null filter list prove that update wrote them.
  camera->flashSprite->set_x(1);
  camera->flashSprite->set_filters(std::make_shared<runtime::Array<std::shared_ptr<runtime::Object>>>());
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 12);
  EXPECT_EQ(camera->scroll->y, 34);
  EXPECT_EQ(camera->flashSprite->get_filters(), nullptr);
  EXPECT_EQ(camera->flashSprite->get_x(), 480);
  EXPECT_EQ(camera->flashSprite->get_y(), 270);
  camera->drawFX();
  EXPECT_TRUE(commands(*camera).empty());
}

// An elapsed time of 0 is enough, because the filters are applied on each update and do not depend
// on time.
TEST_F(CvxCameraEffectsTest, FiltersShowOnlyWhileEnabled) {
  auto camera = makeCamera();
  camera->_filters = std::make_shared<runtime::Array<std::shared_ptr<runtime::Object>>>();
  camera->update(0);
  EXPECT_NE(camera->flashSprite->get_filters(), nullptr);  // the platform keeps a copy
  camera->filtersEnabled = false;
  camera->update(0);
  EXPECT_EQ(camera->flashSprite->get_filters(), nullptr);
}

// The alpha drops by elapsed / duration: 1 - 0.25 = 0.75, then 0.25, then 0, where the callback
// runs. These fractions are exact in binary, so comparing doubles for equality holds.
TEST_F(CvxCameraEffectsTest, AFlashFadesOutOverItsDurationAndReportsOnce) {
  auto camera = makeCamera();
  camera->_fxFlashColor = 0x00FF0000;  // alpha byte 0 draws opaque
  camera->_fxFlashDuration = 1;
  camera->_fxFlashAlpha = 1;
  camera->_fxFlashComplete = countCall;
  camera->update(0.25);
  EXPECT_EQ(camera->_fxFlashAlpha, 0.75);
  camera->drawFX();
  ASSERT_EQ(commands(*camera).size(), 1u);
  EXPECT_EQ(std::get<render::PathFill>(commands(*camera)[0].data).paint.rgb, 0xFF0000u);
  EXPECT_EQ(fillAlpha(commands(*camera)[0]), 0.75);
  camera->update(0.5);
  EXPECT_EQ(calls, 0);
  camera->update(0.25);
  EXPECT_EQ(calls, 1);
  // The flash is already at 0 here, and a further step must not report again.
  camera->update(0.25);
  EXPECT_EQ(calls, 1);
  // The fill from the earlier drawFX is still recorded; without the clear the list could not be
  // empty.
  camera->canvas->get_graphics()->clear();
  camera->drawFX();
  EXPECT_TRUE(commands(*camera).empty());
}

// The colour's own alpha byte, 0x80 = 128, multiplies the effect's strength: 128 / 255 * 0.5 is
// about 0.251.
TEST_F(CvxCameraEffectsTest, AFlashColoursAlphaScalesTheOverlay) {
  auto camera = makeCamera();
  camera->_fxFlashColor = 0x800000FF;
  camera->_fxFlashAlpha = 0.5;
  camera->drawFX();
  EXPECT_EQ(fillAlpha(commands(*camera)[0]), 128 * 0.5 / 255);
}

// The alpha climbs from 0 to 0.5, and the next step would reach 1.25 but is held at 1. Unlike a
// finished flash, a finished fade out keeps its alpha, so both drawFX calls add a fill.
TEST_F(CvxCameraEffectsTest, AFadeOutEndsAtFullStrengthAndStaysDrawn) {
  auto camera = makeCamera();
  camera->_fxFadeColor = 0xFF000000;
  camera->_fxFadeDuration = 1;
  // Marks the fade as still running; update sets it back to true at the end, and the callback does
  // not run again after that.
  camera->_fxFadeCompleted = false;
  camera->_fxFadeComplete = countCall;
  camera->update(0.5);
  EXPECT_EQ(camera->_fxFadeAlpha, 0.5);
  camera->update(0.75);
  EXPECT_EQ(camera->_fxFadeAlpha, 1);
  EXPECT_TRUE(camera->_fxFadeCompleted);
  EXPECT_EQ(calls, 1);
  camera->update(0.5);
  EXPECT_EQ(calls, 1);
  camera->drawFX();
  camera->drawFX();
  ASSERT_EQ(commands(*camera).size(), 2u);
  EXPECT_EQ(fillAlpha(commands(*camera)[1]), 1);
}

// Runs the other way: 1 - 1.5 / 2 = 0.25, and the next step would give -0.5 but is held at 0. The
// count stays at 1 because the second drawFX adds nothing to the first one's fill.
TEST_F(CvxCameraEffectsTest, AFadeInEndsAtZeroAndIsNoLongerDrawn) {
  auto camera = makeCamera();
  camera->_fxFadeDuration = 2;
  camera->_fxFadeAlpha = 1;
  camera->_fxFadeIn = true;
  camera->_fxFadeCompleted = false;
  camera->update(1.5);
  EXPECT_EQ(camera->_fxFadeAlpha, 0.25);
  camera->drawFX();
  EXPECT_EQ(commands(*camera).size(), 1u);
  camera->update(1.5);
  EXPECT_EQ(camera->_fxFadeAlpha, 0);
  EXPECT_TRUE(camera->_fxFadeCompleted);
  camera->drawFX();
  EXPECT_EQ(commands(*camera).size(), 1u);
}

// The two strengths differ so that the alphas tell the order apart: the fade is recorded last and
// lies over the flash. Both colours have alpha byte 0, which counts as opaque, so the fills carry
// 0.5 and 0.25 unchanged.
TEST_F(CvxCameraEffectsTest, FlashAndFadeDrawFlashFirst) {
  auto camera = makeCamera();
  camera->_fxFlashColor = 0x00FFFFFF;
  camera->_fxFlashAlpha = 0.5;
  camera->_fxFadeColor = 0x00000000;
  camera->_fxFadeAlpha = 0.25;
  camera->drawFX();
  ASSERT_EQ(commands(*camera).size(), 2u);
  EXPECT_EQ(fillAlpha(commands(*camera)[0]), 0.5);
  EXPECT_EQ(fillAlpha(commands(*camera)[1]), 0.25);
}

TEST_F(CvxCameraEffectsTest, AShakeMovesOnlyItsAxesAndEndsAtRest) {
  for (CvxAxes axes : {CvxAxes::X, CvxAxes::Y, CvxAxes::XY}) {
    auto camera = makeCamera();
    camera->set_zoom(2);
    // The counter belongs to the fixture and would otherwise carry over from the previous axes.
    calls = 0;
    camera->_fxShakeIntensity = 0.05;
    camera->_fxShakeDuration = 0.1;
    camera->_fxShakeAxes = axes;
    camera->_fxShakeComplete = countCall;
    bool movedX = false, movedY = false;
    // Five steps of 0.02 use up the 0.1 seconds. Movement is gathered over all of them, so a
    // single offset of zero does not fail the test.
    for (int step = 0; step < 5; step++) {  // shakes on each step but the one that ends it
      camera->update(0.02);
      double dx = camera->flashSprite->get_x() - 480;
      double dy = camera->flashSprite->get_y() - 270;
      // The reach is intensity * size * zoom * window scale: 96 window pixels across and 54 down.
      EXPECT_LE(std::fabs(dx), 0.05 * 1920 * 2 * 0.5);
      EXPECT_LE(std::fabs(dy), 0.05 * 1080 * 2 * 0.5);
      movedX = movedX || dx != 0;
      movedY = movedY || dy != 0;
    }
    EXPECT_EQ(movedX, axes != CvxAxes::Y);
    EXPECT_EQ(movedY, axes != CvxAxes::X);
    camera->update(0.02);
    EXPECT_EQ(camera->flashSprite->get_x(), 480);
    EXPECT_EQ(camera->flashSprite->get_y(), 270);
    EXPECT_EQ(calls, 1);
    camera->update(0.02);
    EXPECT_EQ(calls, 1);
  }
}

// At zoom 2 the view is 960 × 540 in the middle of the camera, leaving margins of 480 and 270. The
// scroll may pass the bounds by those margins so that the view itself reaches them: x runs from 0
// - 480 to 3840 + 480 - 1920 = 2400, y from -270 to 1350.
TEST_F(CvxCameraEffectsTest, ScrollBoundsWidenWithTheZoom) {
  auto camera = makeCamera();
  camera->set_zoom(2);
  camera->minScrollX = 0;
  camera->maxScrollX = 3840;
  camera->minScrollY = 0;
  camera->maxScrollY = 2160;
  camera->scroll->set(-1000, 5000);
  camera->update(0);
  EXPECT_EQ(camera->scroll->x, -480);
  EXPECT_EQ(camera->scroll->y, 2160 + 270 - 1080);
  camera->scroll->set(5000, -1000);
  camera->update(0);
  EXPECT_EQ(camera->scroll->x, 2400);
  EXPECT_EQ(camera->scroll->y, -270);
  camera->scroll->set(100, 100);
  camera->update(0);
  EXPECT_EQ(camera->scroll->x, 100);
}

// The lower bound asks for at least 50, the upper for at most 120 - 100 = 20, and 20 is kept. For
// y the missing lower bound sets no limit, so -7 is cut to 50 - 100 = -50.
TEST_F(CvxCameraEffectsTest, TheUpperBoundWinsWhenTheBoundsCross) {
  auto camera = makeCamera(100, 100);
  camera->minScrollX = 50;
  camera->maxScrollX = 120;
  camera->update(0);
  EXPECT_EQ(camera->scroll->x, 20);
  camera->maxScrollY = 50;  // one bound alone
  camera->scroll->set_y(-7);
  camera->update(0);
  EXPECT_EQ(camera->scroll->y, -50);
}

// The goal is the target's middle plus the offset, less half the camera: 100 + 10 + 1 - 960 and 50
// + 10 + 2 - 540.
TEST_F(CvxCameraEffectsTest, WithoutADeadZoneTheCameraCentresOnTheTarget) {
  auto camera = makeCamera();
  camera->target = make<CvxObject>(100, 50, 20, 20);
  camera->targetOffset->set(1, 2);
  camera->followLerp = 0.01;  // no smoothing without a dead zone
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 111 - 960);
  EXPECT_EQ(camera->scroll->y, 62 - 540);
}

TEST_F(CvxCameraEffectsTest, TheTargetMovesFreelyInsideTheDeadZone) {
  auto camera = makeCamera(200, 100);
  auto target = make<CvxObject>(0, 0, 10, 10);
  camera->target = target;
  camera->style = CvxCameraFollowStyle::TOPDOWN;
  camera->deadzone = corvexa::math::CvxRect::get(80, 40, 40, 20);
  EXPECT_EQ(camera->followLerp, 1);  // 60 / 60: jumps to the goal
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -80);  // the target at the dead zone's left edge
  EXPECT_EQ(camera->scroll->y, -40);
  // The left edge now allows a scroll up to 30 - 80 = -50 and the right edge asks for at least 30
  // + 10 - 120 = -80, so -80 still fits.
  target->set_x(30);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -80);
  target->set_x(50);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -60);  // pushed by its right edge
  target->set_width(60);  // wider than the dead zone: the right edge rule wins
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 50 + 60 - 80 - 40);
}

// The goal is -80, -40. Half the remaining distance is covered per step: x goes 0, -40, -60 and y
// goes 0, -20, -30.
TEST_F(CvxCameraEffectsTest, SmoothingClosesAShareOfTheDistancePerStep) {
  auto camera = makeCamera(200, 100);
  camera->target = make<CvxObject>(0, 0, 10, 10);
  camera->deadzone = corvexa::math::CvxRect::get(80, 40, 40, 20);
  camera->followLerp = 0.5;
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -40);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -60);
  EXPECT_EQ(camera->scroll->y, -30);
}

TEST_F(CvxCameraEffectsTest, ASpriteTargetIsLedByItsMotion) {
  auto camera = makeCamera(200, 100);
  auto sprite = make<corvexa::CvxSprite>(0, 0);
  camera->target = sprite;
  camera->deadzone = corvexa::math::CvxRect::get(80, 40, 40, 20);
  camera->followLead->set(2, 0);
  // The first step also gives the sprite a known last position, against which its next move is
  // measured.
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -80);
  sprite->set_x(10);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -80 + 10 * 2);  // inside the dead zone, but ahead by twice its step
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 10 - 80);  // standing still: back to the dead zone's edge

  auto object = make<CvxObject>(0, 0);  // a plain object has no lead
  camera->target = object;
  camera->scroll->set(0, 0);
  // The goal is kept between updates apart from the scroll, so both need resetting. The same step
  // of 10 that led the sprite to -60 must leave this one at -80.
  camera->_scrollTarget->set(-80, 0);
  object->set_x(10);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, -80);
}

TEST_F(CvxCameraEffectsTest, ScreenByScreenMovesAWholeScreenAtATime) {
  auto camera = makeCamera(200, 100);
  auto target = make<CvxObject>(250, 20, 10, 10);
  camera->target = target;
  camera->style = CvxCameraFollowStyle::SCREEN_BY_SCREEN;
  // A dead zone has to be present, since without one the camera would centre on the target; its
  // size plays no part in these results.
  camera->deadzone = corvexa::math::CvxRect::get(0, 0, 5, 5);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 200);
  EXPECT_EQ(camera->scroll->y, 0);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 200);
  // x = -10 lies left of the screen starting at 200, so the scroll goes back one screen to 0, not
  // further. y = 100 is just past the screen 0 … 99, which moves it down by 100.
  target->set_x(-10);
  target->set_y(100);
  camera->update(1 / 60.0);
  EXPECT_EQ(camera->scroll->x, 0);
  EXPECT_EQ(camera->scroll->y, 100);
}

} // namespace
