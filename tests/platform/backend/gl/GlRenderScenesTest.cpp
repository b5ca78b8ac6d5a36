/*
 * Draws prepared scenes with both the GL renderer and the software renderer and compares the two
 * frames pixel by pixel. One GL context serves all scenes of a test, and its renderer is asked for
 * errors after each scene. A tolerance of 2 per channel leaves room for differences in rounding.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ComparisonScenes.h"
#include "platform/support/RenderScenes.h"

namespace {

std::string hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", argb);
  return text;
}

// Every pixel of the GL frame within ±2 per channel of the software frame; the first few that
// are not are listed.
void expectCloseFrames(const std::string& name, const lumo::display::BitmapData& gl,
                       const lumo::display::BitmapData& software) {
  // The loops below read both frames by the GL frame's size, so the sizes must agree first. A
  // failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_EQ(gl.get_width(), software.get_width()) << name;
  ASSERT_EQ(gl.get_height(), software.get_height()) << name;
  int reported = 0;
  for (int32_t y = 0; y < gl.get_height(); ++y)
    for (int32_t x = 0; x < gl.get_width(); ++x) {
      uint32_t a = gl.getPixel32(x, y), b = software.getPixel32(x, y);
      if (gltest::channelDistance(a, b) <= 2) continue;
      // The counter rises for each pixel that is off, though only the first eight are listed, so
      // the check after the loops shows the full number.
      if (reported++ < 8) ADD_FAILURE() << name << " at (" << x << ", " << y << "): GL " << hex(a) << ", software " << hex(b);
    }
  EXPECT_EQ(reported, 0) << name << ": pixels further than 2 from the software frame";
}

TEST(GlRenderScenes, AgreeWithTheSoftwareRendererAndTheExpectedPixels) {
  auto context = gltest::GlTestContext::open();
  ASSERT_TRUE(context);
  for (auto& scene : support::makeRenderScenes()) {
    auto gl = context->render(*scene.stage);
    auto software = support::renderWithSoftware(*scene.stage);
    expectCloseFrames(scene.name, *gl, *software);
    // These fixed colours also catch a mistake that both renderers share, which comparing the
    // frames cannot show.
    for (const auto& pixel : scene.expected)
      EXPECT_LE(gltest::channelDistance(gl->getPixel32(pixel.x, pixel.y), pixel.argb), 2)
          << scene.name << " at (" << pixel.x << ", " << pixel.y << "): " << hex(gl->getPixel32(pixel.x, pixel.y))
          << " for " << hex(pixel.argb);
    EXPECT_EQ(context->renderer().takeErrors(), "") << scene.name;
  }
}

TEST(GlRenderScenes, LargerScenesAgreeWithTheSoftwareRendererOnEveryPixel) {
  auto context = gltest::GlTestContext::open();
  ASSERT_TRUE(context);
  // No expected pixels are checked here, so the software frame is the only reference.
  for (auto& scene : support::makeComparisonScenes()) {
    auto gl = context->render(*scene.stage);
    auto software = support::renderWithSoftware(*scene.stage);
    expectCloseFrames(scene.name, *gl, *software);
    EXPECT_EQ(context->renderer().takeErrors(), "") << scene.name;
  }
}

} // namespace
