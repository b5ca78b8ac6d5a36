/*
 * Checks how a pointer turns its global screen coordinate into screen and world positions for a
 * camera. The exact positions come from the getters as doubles, while updatePositions stores
 * truncated integers in the pointer's fields.
 */
#include <gtest/gtest.h>

#include "corvexa/CvxCamera.h"
#include "corvexa/input/CvxPointer.h"
#include "corvexa/support/EngineStatics.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::input::CvxPointer;

class CvxPointerTest : public testing_support::EngineStatics {};

TEST_F(CvxPointerTest, ScreenAndWorldPositionsOnACamera) {
  struct Case {
    double cameraX, zoom, scrollX;
    int32_t globalX;
    double screenX, worldX;
  };
  const Case cases[] = {
      {0, 1, 0, 150, 150, 150},     // the default view: all equal
      {100, 1, 0, 150, 50, 50},     // the camera's own offset
      {0, 2, 0, 0, 160, 160},       // zoomed about the centre of a 640 wide view
      {0, 2, 0, 640, 480, 480},
      {0, 1, 300, 150, 150, 450},   // scroll moves the world only
  };
  for (const Case& c : cases) {
    auto camera = runtime::make<CvxCamera>(0, 0, 640, 360, 1);
    camera->set_x(c.cameraX);
    // Zooming by 2 halves the distance to the centre at 320: 0 becomes 320 - 320 / 2 = 160 and 640
    // becomes 320 + 320 / 2 = 480.
    camera->set_zoom(c.zoom);
    camera->scroll->set(c.scrollX, 0);
    auto pointer = runtime::make<CvxPointer>();
    pointer->_globalScreenX = c.globalX;
    EXPECT_EQ(pointer->getScreenPosition(camera)->x, c.screenX) << c.cameraX << " " << c.zoom << " " << c.globalX;
    EXPECT_EQ(pointer->getWorldPosition(camera)->x, c.worldX) << c.cameraX << " " << c.zoom << " " << c.globalX;
    // updatePositions takes no camera and uses this one, so it has to be set first.
    corvexa::CvxG::camera = camera;
    pointer->updatePositions();
    EXPECT_EQ(pointer->screenX, static_cast<int32_t>(c.screenX));
    EXPECT_EQ(pointer->x, static_cast<int32_t>(c.worldX));
  }
}

TEST_F(CvxPointerTest, PositionsTruncateTowardZero) {
  auto pointer = runtime::make<CvxPointer>();
  auto flat = runtime::make<CvxCamera>(0, 0, 640, 360, 1);
  flat->set_zoom(2);
  // With the initial zoom equal to the zoom there is no shift towards the centre, which leaves the
  // plain division.
  flat->initialZoom = 2;
  corvexa::CvxG::camera = flat;
  pointer->_globalScreenX = -1;  // -1 / 2 = -0.5
  pointer->updatePositions();
  EXPECT_EQ(pointer->getScreenPosition()->x, -0.5);
  // Truncation turns -0.5 into 0, where rounding down would give -1.
  EXPECT_EQ(pointer->screenX, 0);
  auto first = pointer->getPosition();
  auto second = pointer->getPosition();
  // Each call returns a separate point, so changing one result leaves the other alone.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->x, second->x);
}

} // namespace
