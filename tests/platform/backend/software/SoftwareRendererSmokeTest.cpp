/*
 * Renders a one-texel red bitmap over a coloured stage straight through the renderer, then reads
 * the surface back as a bitmap to check where the red begins and ends.
 */
#include <gtest/gtest.h>

#include "backend/software/SoftwareRenderer.h"
#include "platform/support/SurfaceBitmap.h"
#include "lumo/display/Bitmap.h"
#include "lumo/display/Stage.h"
#include "runtime/Make.h"

using namespace lumo::display;

TEST(SoftwareRenderer, DrawsAScaledBitmapOverTheStageColour) {
  auto stage = runtime::make<Stage>(4, 2, 0x000080u);
  auto pixels = runtime::make<BitmapData>(1, 1, true, 0xFFFF0000u);
  auto bitmap = runtime::make<Bitmap>(pixels);
  bitmap->set_x(1);
  // Moved by 1 and doubled in width, the texel covers x from 1 to 3 in row 0 only.
  bitmap->set_scaleX(2);
  stage->addChild(bitmap);
  render::Surface surface;
  backend::software::SoftwareRenderer renderer(surface);
  stage->_render(renderer);
  auto frame = support::bitmapOf(surface);
  EXPECT_EQ(frame->getPixel32(0, 0), 0xFF000080u);
  EXPECT_EQ(frame->getPixel32(1, 0), 0xFFFF0000u);
  EXPECT_EQ(frame->getPixel32(2, 0), 0xFFFF0000u);
  EXPECT_EQ(frame->getPixel32(3, 0), 0xFF000080u);
  EXPECT_EQ(frame->getPixel32(1, 1), 0xFF000080u);
}
