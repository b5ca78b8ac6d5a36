/*
 * Drives the preloader screen through its whole life: built on the stage, updated by frames, shown
 * at 100 % and taken down. Some tests go through the wrapper and the fake clock, which exercises
 * loading, the minimum time and completion; others call update with a chosen percent to pin the
 * look at that point. The last two render the half-way screen with the software and GL renderers
 * and compare both with one reference picture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/CvxPreloader.h"
#include "lumo/Lib.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Preloader.h"
#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ReferenceImages.h"
#include "platform/support/SurfaceBitmap.h"
#include "render/Surface.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::CvxPreloader;
using lumo::display::BlendMode;
using lumo::display::DisplayObject;

// A stage with the engine's preloader handed to the platform's preloader wrapper, as the
// application shell does it.
struct Shown {
  // Declared first, so the stage exists before the preloader is made and outlives both the
  // preloader and the wrapper.
  corvexa::test::GameHarness harness;
  std::shared_ptr<CvxPreloader> preloader;
  std::shared_ptr<lumo::display::Preloader> wrapper;
  int completions = 0;

  // minDisplayTime is in seconds, while the harness clock counts milliseconds: 2 here means the
  // frame at 2000.
  explicit Shown(int32_t width = 960, int32_t height = 540, double minDisplayTime = 0) : harness(width, height) {
    resources::registerEmbeddedResources();
    preloader = runtime::make<CvxPreloader>(minDisplayTime);
    wrapper = runtime::make<lumo::display::Preloader>(preloader);
    // Captures this, so a Shown has to stay where it was built; the non-copyable harness member
    // makes sure of that.
    wrapper->onComplete.add([this] { completions++; });
  }
  std::shared_ptr<DisplayObject> part(int32_t index) const { return preloader->_buffer->getChildAt(index); }
};

TEST(CvxPreloader, ItShowsWhileLoadingThenAHundredPercentOnceAndGoesOnTheNextFrame) {
  // Loading may end before the first frame or after some frames at 0 %; both orders have to finish
  // the same way.
  for (bool loadedFirst : {true, false}) {
    Shown shown;
    CvxPreloader& preloader = *shown.preloader;
    EXPECT_FALSE(preloader._loaded);  // loading is the platform's to report
    EXPECT_EQ(preloader._percent, 0);
    ASSERT_TRUE(preloader._buffer);  // built when it came on the stage
    // Held in locals because the preloader drops its buffer when it finishes, and the checks after
    // that still read these objects.
    auto buffer = preloader._buffer;
    auto bar = preloader._bmpBar;
    auto text = preloader._text;
    shown.wrapper->update(10, 20);  // loading progress shows nothing
    // An empty text and a bar scale of 1 are the values from before the first update, which shows
    // that progress reports did not redraw the screen.
    EXPECT_EQ(text->get_text(), "");
    EXPECT_EQ(bar->get_scaleX(), 1);
    if (!loadedFirst) {
      for (double ms : {16, 32}) {  // still loading: the screen stays, at 0 %
        shown.harness.frameAt(ms);
        EXPECT_EQ(text->get_text(), "Corvexa 4.9.0 0%");
        EXPECT_EQ(bar->get_scaleX(), 0);
        EXPECT_EQ(preloader._logo->get_alpha(), 0);
        EXPECT_EQ(buffer->get_alpha(), 1);
        EXPECT_FALSE(preloader._destroyed);
        EXPECT_EQ(preloader.get_parent(), lumo::Lib::current);
      }
    }
    shown.wrapper->start();  // held back until the screen has been shown at 100 %
    EXPECT_TRUE(preloader._loaded);
    EXPECT_EQ(preloader._percent, 1);
    EXPECT_EQ(shown.completions, 0);
    shown.harness.frameAt(48);
    EXPECT_EQ(text->get_text(), "Corvexa 4.9.0 100%");
    // The buffer is 480 wide and the bar starts at x 4, so 472 is the width less 4 on either side.
    EXPECT_EQ(bar->get_scaleX(), 472);
    // The expected value repeats the fade formula because the comparison is exact: in doubles 1 -
    // 0.9 falls just short of 0.1, so the result is not 0.
    EXPECT_EQ(buffer->get_alpha(), 1 - (1 - 0.9) / 0.1);  // about 2.2e-16: not quite gone
    EXPECT_GT(buffer->get_alpha(), 0);
    EXPECT_TRUE(preloader._destroyed);
    EXPECT_FALSE(preloader._buffer);
    EXPECT_EQ(preloader.get_numChildren(), 0);
    EXPECT_FALSE(preloader.get_parent());  // the wrapper let go of it
    EXPECT_EQ(shown.completions, 1);
    // A frame after the end must not touch the detached text.
    shown.harness.frameAt(64);
    EXPECT_EQ(text->get_text(), "Corvexa 4.9.0 100%");
  }
}

TEST(CvxPreloader, AMinimumTimeHoldsThePercentBackUntilItHasPassed) {
  Shown shown(960, 540, 2);
  // Loading is over at time 0, so from here only the clock holds the percent back.
  shown.wrapper->start();
  shown.harness.frameAt(500);
  // 500 of 2000 ms is a quarter, so the bar is 118 wide. The frame at 1999 is still too early and
  // the one at 2000 finishes.
  EXPECT_EQ(shown.preloader->_bmpBar->get_scaleX(), 472 * 0.25);
  EXPECT_EQ(shown.preloader->_text->get_text(), "Corvexa 4.9.0 25%");
  shown.harness.frameAt(1999);
  EXPECT_FALSE(shown.preloader->_destroyed);
  EXPECT_EQ(shown.completions, 0);
  shown.harness.frameAt(2000);
  EXPECT_TRUE(shown.preloader->_destroyed);
  EXPECT_EQ(shown.completions, 1);
}

TEST(CvxPreloader, TheScreenIsLaidOutInHalfSizeBufferPixels) {
  struct Case {
    int32_t stageWidth, stageHeight, width, height;
    double logoScale, logoX, logoY, lightSide, lightX;
  };
  // For 960 x 540 the buffer is 480 x 270. The light is a square as high as the buffer, centred:
  // (480 - 270) / 2 = 105, and (270 - 480) / 2 = -105 when upright. The logo scale is height /
  // 200, so 1.35; the positions fit a logo 100 units square, since (480 - 135) / 2 = 172.5 and
  // (270 - 135) / 2 = 67.5.
  const Case cases[] = {
      {960, 540, 480, 270, 1.35, 172.5, 67.5, 270, 105},
      {961, 541, 480, 270, 1.35, 172.5, 67.5, 270, 105},   // halves truncate
      {540, 960, 270, 480, 2.4, 15, 120, 480, -105},       // the light overflows both sides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stageWidth) + " x " + std::to_string(c.stageHeight));
    Shown shown(c.stageWidth, c.stageHeight);
    CvxPreloader& preloader = *shown.preloader;
    EXPECT_EQ(preloader._width, c.width);
    EXPECT_EQ(preloader._height, c.height);
    EXPECT_EQ(preloader._buffer->get_scaleX(), 2);
    // An assertion that stops the test, because the part(0) to part(7) calls below rely on all
    // eight children being there.
    ASSERT_EQ(preloader._buffer->get_numChildren(), 8);
    // Back to front: background, light, bar, text, logo, glow, corners, scan lines.
    auto background = std::dynamic_pointer_cast<lumo::display::Bitmap>(shown.part(0));
    EXPECT_EQ(background->get_bitmapData()->getPixel32(0, 0), 0xFF00345Eu);
    EXPECT_EQ(background->get_width(), c.width);
    auto light = shown.part(1);
    EXPECT_EQ(light->get_width(), c.lightSide);
    EXPECT_EQ(light->get_height(), c.lightSide);
    EXPECT_EQ(light->get_x(), c.lightX);
    EXPECT_EQ(light->get_y(), 0);
    EXPECT_EQ(shown.part(2), preloader._bmpBar);
    EXPECT_EQ(preloader._bmpBar->get_x(), 4);
    EXPECT_EQ(preloader._bmpBar->get_y(), c.height - 11);
    EXPECT_EQ(preloader._bmpBar->get_bitmapData()->getPixel32(0, 6), 0xFF5F6AFFu);
    EXPECT_EQ(shown.part(3), preloader._text);
    EXPECT_EQ(preloader._text->get_x(), 2);
    EXPECT_EQ(preloader._text->get_y(), c.height - 22);
    EXPECT_EQ(preloader._text->get_width(), 200);
    // Logo and glow share scale and position, so the glow lies exactly over the logo.
    for (const auto& logo : {preloader._logo, preloader._logoGlow}) {
      EXPECT_DOUBLE_EQ(logo->get_scaleX(), c.logoScale);
      EXPECT_DOUBLE_EQ(logo->get_x(), c.logoX);
      EXPECT_DOUBLE_EQ(logo->get_y(), c.logoY);
      EXPECT_EQ(logo->get_alpha(), 1);
    }
    EXPECT_EQ(shown.part(4), preloader._logo);
    EXPECT_EQ(shown.part(5), preloader._logoGlow);
    EXPECT_EQ(preloader._logoGlow->get_blendMode(), BlendMode::SCREEN);
    auto corners = shown.part(6);
    EXPECT_EQ(corners->get_width(), c.width);
    EXPECT_EQ(corners->get_height(), c.height);
    auto lines = std::dynamic_pointer_cast<lumo::display::Bitmap>(shown.part(7));
    EXPECT_EQ(lines->get_blendMode(), BlendMode::OVERLAY);
    EXPECT_EQ(lines->get_alpha(), 0.25);
    const auto& pixels = *lines->get_bitmapData();
    // Rows alternate black and white from row 0, checked at the first and last column. Both
    // heights in the table, 270 and 480, are even, so row height - 2 is black and the last one
    // white; an odd height would swap them.
    for (int32_t x : {0, c.width - 1}) {
      EXPECT_EQ(pixels.getPixel32(x, 0), 0xFF000000u);
      EXPECT_EQ(pixels.getPixel32(x, 1), 0xFFFFFFFFu);
      EXPECT_EQ(pixels.getPixel32(x, c.height - 2), 0xFF000000u);
      EXPECT_EQ(pixels.getPixel32(x, c.height - 1), 0xFFFFFFFFu);
    }
  }
}

TEST(CvxPreloader, TheLogoAndItsGlowGoThroughTheirBands) {
  Shown shown;
  CvxPreloader& preloader = *shown.preloader;
  auto glow = [&] { return preloader._logoGlow->get_alpha(); };
  auto logo = [&] { return preloader._logo->get_alpha(); };
  struct Case {
    double percent, glow, logo;
  };
  // At 0.6 the glow is 0.15 / 0.45, a third; at 0.85 it is 1 - 0.05 / 0.1, a half, with the logo
  // already hidden. The rows run in rising order, and alpha values carry over from one update to
  // the next.
  const Case cases[] = {
      {0.05, 0, 0}, {0.17, 0, 0}, {0.3, 0, 1}, {0.45, 0, 1}, {0.6, (0.6 - 0.45) / 0.45, 1}, {0.85, 1 - (0.85 - 0.8) / 0.1, 0},
  };
  for (const Case& c : cases) {
    preloader.update(c.percent);
    EXPECT_DOUBLE_EQ(glow(), c.glow) << c.percent;
    EXPECT_EQ(logo(), c.logo) << c.percent;
    EXPECT_EQ(preloader._buffer->get_alpha(), 1) << c.percent;
  }
  preloader.update(0.12);  // the glow flickers
  // No exact value is pinned for a flickering part, only that it stays below 1.
  EXPECT_LT(glow(), 1);
  EXPECT_EQ(logo(), 0);
  preloader.update(0.22);  // then the logo
  EXPECT_EQ(glow(), 0);
  EXPECT_LT(logo(), 1);
  // Sets a known state, glow a third and logo 1, which the percents in the loop have to leave
  // alone. 0.8 and 0.9 are among them although 0.85 changes both parts, so that band excludes its
  // ends.
  preloader.update(0.6);
  for (double unchanged : {0.7, 0.75, 0.8, 0.9}) {
    preloader.update(unchanged);
    EXPECT_DOUBLE_EQ(glow(), (0.6 - 0.45) / 0.45) << unchanged;
    EXPECT_EQ(logo(), 1) << unchanged;
  }
  preloader.update(0.95);
  EXPECT_DOUBLE_EQ(preloader._buffer->get_alpha(), 1 - (0.95 - 0.9) / 0.1);
  // The percent is cut off, not rounded: 99.9 shows as 99, so 100 cannot appear early.
  preloader.update(0.999);
  EXPECT_EQ(preloader._text->get_text(), "Corvexa 4.9.0 99%");
}

// The screen at half way, as both renderers draw it.
constexpr const char* kReference = "tests/corvexa/system/references/preloader_half.png";

TEST(CvxPreloader, TheSoftwareRendererDrawsTheScreenAtHalfWayAsCommitted) {
  Shown shown;
  // Calling update directly fixes the picture at one percent without any frame or clock.
  shown.preloader->update(0.5);
  render::Surface surface;
  backend::software::SoftwareRenderer renderer(surface);
  shown.harness.stage->_render(renderer);
  auto frame = support::bitmapOf(surface);
  auto expected = support::reference(kReference, *frame);
  ASSERT_TRUE(expected);
  // Tolerance 0: the software picture has to match the reference exactly.
  EXPECT_EQ(support::countDifferences("software", *frame, *expected, 0), 0);
}

TEST(CvxPreloader, TheGlRendererDrawsTheScreenAtHalfWayWithinTwoPerChannel) {
  // Opened at the default stage size of Shown, and declared before it so that the context outlives
  // the stage it renders.
  auto context = gltest::GlTestContext::open(960, 540);
  ASSERT_TRUE(context);
  Shown shown;
  shown.preloader->update(0.5);
  auto gl = context->render(*shown.harness.stage);
  auto expected = support::readPng(support::referencePath(kReference));
  ASSERT_TRUE(expected);
  // Compared with the same reference as the software renderer, but each channel may differ by up
  // to 2.
  EXPECT_EQ(support::countDifferences("GL", *gl, *expected, 2), 0);
  EXPECT_EQ(context->renderer().takeErrors(), "");
}

} // namespace
