/*
 * Draws the shared scenes through the software renderer: once to compare listed pixels with exact
 * ARGB values, and once more to check that rendering a stage leaves it able to give the same frame
 * again.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/support/RenderScenes.h"

namespace {

std::string hex(uint32_t argb) {
  char text[16];
  // Zero padding keeps a low alpha visible in a failure message: 0x00FF0000, not 0xFF0000.
  std::snprintf(text, sizeof text, "0x%08X", argb);
  return text;
}

TEST(SoftwareRenderScenes, EveryScenePixelIsExact) {
  for (auto& scene : support::makeRenderScenes()) {
    auto frame = support::renderWithSoftware(*scene.stage);
    ASSERT_EQ(frame->get_width(), scene.stage->get_stageWidth()) << scene.name;
    for (const auto& pixel : scene.expected)
      EXPECT_EQ(hex(frame->getPixel32(pixel.x, pixel.y)), hex(pixel.argb))
          << scene.name << " at (" << pixel.x << ", " << pixel.y << ")";
  }
}

TEST(SoftwareRenderScenes, ASecondFrameDrawsTheSameRecordedCommands) {
  for (auto& scene : support::makeRenderScenes()) {
    auto first = support::renderWithSoftware(*scene.stage);
    auto second = support::renderWithSoftware(*scene.stage);
    for (int32_t y = 0; y < first->get_height(); ++y)
      for (int32_t x = 0; x < first->get_width(); ++x)
        ASSERT_EQ(first->getPixel32(x, y), second->getPixel32(x, y)) << scene.name;
  }
}

} // namespace
