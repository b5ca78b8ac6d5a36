/*
 * Checks how the scale modes turn a window size into a game size, a scale and an offset for a
 * logical scene of 1920 x 1080. Each test makes a mode, sets its alignment or the zoom where
 * needed, calls onMeasure and reads the resulting points. The fixture supplies the engine statics,
 * because measuring both reads and writes CvxG.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxG.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "corvexa/system/scaleModes/RatioScaleMode.h"
#include "runtime/Make.h"
#include "corvexa/support/EngineStatics.h"

namespace {

using corvexa::CvxG;
using corvexa::system::scaleModes::BaseScaleMode;
using corvexa::system::scaleModes::RatioScaleMode;
using corvexa::util::CvxHorizontalAlign;
using corvexa::util::CvxVerticalAlign;
using runtime::make;

using ScaleModeTest = testing_support::EngineStatics;

// The window is the input, the other three are expected results. The scale is the game size
// divided by 1920 and 1080, so it uses the truncated game size and the two axes may differ
// slightly.
struct Fit {
  int window[2];
  double gameSize[2];
  double scale[2];
  double offset[2];
};

void expectFit(BaseScaleMode& mode, const Fit& fit) {
  // Names the window in the failure output, as many rows run through the same expectations.
  SCOPED_TRACE(testing::Message() << fit.window[0] << " x " << fit.window[1]);
  mode.onMeasure(fit.window[0], fit.window[1]);
  EXPECT_EQ(mode.deviceSize->x, fit.window[0]);
  EXPECT_EQ(mode.deviceSize->y, fit.window[1]);
  EXPECT_EQ(mode.gameSize->x, fit.gameSize[0]);
  EXPECT_EQ(mode.gameSize->y, fit.gameSize[1]);
  EXPECT_EQ(mode.scale->x, fit.scale[0]);
  EXPECT_EQ(mode.scale->y, fit.scale[1]);
  EXPECT_EQ(mode.offset->x, fit.offset[0]);
  EXPECT_EQ(mode.offset->y, fit.offset[1]);
}

TEST_F(ScaleModeTest, LetterboxKeepsTheRatioAndCentres) {
  auto mode = make<RatioScaleMode>();
  EXPECT_FALSE(mode->fillScreen);
  // Fractions of the game size are cut and half a margin is rounded up. For 1366 x 768 the width
  // is 768 * 16 / 9 = 1365.33, cut to 1365; the one spare pixel gives an offset of 0.5, rounded up
  // to 1.
  const Fit fits[] = {
      {{960, 540}, {960, 540}, {0.5, 0.5}, {0, 0}},
      {{1000, 540}, {960, 540}, {0.5, 0.5}, {20, 0}},
      {{960, 600}, {960, 540}, {0.5, 0.5}, {0, 30}},
      {{961, 540}, {960, 540}, {0.5, 0.5}, {1, 0}},  // the odd pixel goes right
      {{1366, 768}, {1365, 768}, {1365.0 / 1920, 768.0 / 1080}, {1, 0}},
      {{800, 600}, {800, 450}, {800.0 / 1920, 450.0 / 1080}, {0, 75}},
      {{1920, 1080}, {1920, 1080}, {1, 1}, {0, 0}},  // same ratio: fitted by height
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}},              // a minimised window
      {{0, 540}, {0, 0}, {0, 0}, {0, 270}},
  };
  for (const Fit& fit : fits) expectFit(*mode, fit);
}

TEST_F(ScaleModeTest, FillCoversTheWindowAndCrops) {
  auto mode = make<RatioScaleMode>(true);
  // Here the longer side overshoots, so offsets turn negative. For 1000 x 540 the height is 1000 *
  // 9 / 16 = 562.5, cut to 562; 540 - 562 = -22, and half of that is -11.
  const Fit fits[] = {
      {{1000, 540}, {1000, 562}, {1000.0 / 1920, 562.0 / 1080}, {0, -11}},
      {{1001, 540}, {1001, 563}, {1001.0 / 1920, 563.0 / 1080}, {0, -11}},  // ceil(-11.5) is -11
      {{800, 600}, {1066, 600}, {1066.0 / 1920, 600.0 / 1080}, {-133, 0}},
  };
  for (const Fit& fit : fits) expectFit(*mode, fit);
}

TEST_F(ScaleModeTest, TheBaseModeStretchesOverTheWindow) {
  auto mode = make<BaseScaleMode>();
  expectFit(*mode, {{800, 600}, {800, 600}, {800.0 / 1920, 600.0 / 1080}, {0, 0}});
}

TEST_F(ScaleModeTest, EdgeAlignmentsPutTheWholeDifferenceOnOneSide) {
  auto mode = make<RatioScaleMode>(true);
  mode->horizontalAlign = CvxHorizontalAlign::RIGHT;
  mode->verticalAlign = CvxVerticalAlign::BOTTOM;
  // The height again overshoots by 22. Aligned to the bottom, the full -22 goes to the top edge,
  // where centring would give -11.
  mode->onMeasure(1000, 540);
  EXPECT_EQ(mode->offset->x, 0);
  EXPECT_EQ(mode->offset->y, -22);
  mode->horizontalAlign = CvxHorizontalAlign::LEFT;
  mode->verticalAlign = CvxVerticalAlign::TOP;
  mode->onMeasure(800, 600);
  EXPECT_EQ(mode->offset->x, 0);
  EXPECT_EQ(mode->offset->y, 0);
}

TEST_F(ScaleModeTest, MeasuringRestoresTheLogicalSize) {
  auto mode = make<RatioScaleMode>();
  // Deliberately wrong sizes. Measuring puts 1920 x 1080 back before the scale is worked out: 960
  // / 1920 is 0.5, whereas dividing by 10 would give 96.
  CvxG::width = 10;
  CvxG::height = 10;
  mode->onMeasure(960, 540);
  EXPECT_EQ(CvxG::width, 1920);
  EXPECT_EQ(CvxG::height, 1080);
  EXPECT_EQ(mode->scale->x, 0.5);
}

TEST_F(ScaleModeTest, TheInitialZoomDividesTheScale) {
  // A zoom of 2 halves the plain fit of 960 / 1920 = 0.5 to 0.25.
  CvxG::initialZoom = 2;
  auto mode = make<RatioScaleMode>();
  mode->onMeasure(960, 540);
  EXPECT_EQ(mode->scale->x, 0.25);
  EXPECT_EQ(mode->scale->y, 0.25);
}

TEST_F(ScaleModeTest, TheEngineHoldsOneLetterboxMode) {
  // The cast gives null for a mode of another type, and the ASSERT then ends the test before the
  // pointer is used.
  auto* mode = dynamic_cast<RatioScaleMode*>(CvxG::scaleMode.get());
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->fillScreen);
  EXPECT_EQ(mode->horizontalAlign, CvxHorizontalAlign::CENTER);
  EXPECT_EQ(mode->verticalAlign, CvxVerticalAlign::CENTER);
}

} // namespace
