#pragma once
// A graphics cache of its own for every test (installed as CvxG::bitmap), the
// embedded pictures registered, and a render mode chosen by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "lumo/display/BitmapData.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"
#include "corvexa/support/EngineStatics.h"

namespace testing_support {

class GraphicsFixture : public EngineStatics {
protected:
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }
  GraphicsFixture() {
    savedCache = corvexa::CvxG::bitmap;
    corvexa::CvxG::bitmap = cache;
    useTileMode(true);
  }
  ~GraphicsFixture() override {
    cache->reset();
    corvexa::CvxG::bitmap = savedCache;
  }

  static void useTileMode(bool tiles) {
    corvexa::CvxG::renderTile = tiles;
    corvexa::CvxG::renderBlit = !tiles;
  }

  // A bitmap whose pixel (x, y) is 0xFF000000 | (x << 8) | y, so copies can be traced.
  static std::shared_ptr<lumo::display::BitmapData> tracedBitmap(int32_t width, int32_t height) {
    auto bitmap = runtime::make<lumo::display::BitmapData>(width, height, true, 0u);
    for (int32_t y = 0; y < height; y++)
      for (int32_t x = 0; x < width; x++)
        bitmap->setPixel32(x, y, 0xFF000000u | (static_cast<uint32_t>(x) << 8) | static_cast<uint32_t>(y));
    return bitmap;
  }

  std::shared_ptr<corvexa::system::frontEnds::BitmapFrontEnd> cache =
      runtime::make<corvexa::system::frontEnds::BitmapFrontEnd>();

private:
  std::shared_ptr<corvexa::system::frontEnds::BitmapFrontEnd> savedCache;
};

} // namespace testing_support
