// One scene drawn by the whole engine: a game of 1920 × 1080 in a 960 × 540 stage, a camera with
// a background colour, a plain sprite and over it a tinted, turned, scaled, half-transparent and
// mirrored one, at zoom 1 and 2. Tile mode is drawn by the software and the GL renderer, blit mode
// by the software renderer; the software frames must equal the committed PNGs exactly, the GL
// frames come within 2 per channel of them. OZMIRA_UPDATE_REFERENCES=1 writes the PNGs anew. Paused
// and then resized, each scene shows as it would drawn afresh at the new size.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "platform/support/SurfaceBitmap.h"
#include "render/Surface.h"
#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/support/DrawFrame.h"
#include "corvexa/support/GameHarness.h"
#include "lumo/display/BitmapData.h"
#include "platform/backend/gl/GlTestContext.h"
#include "platform/support/ReferenceImages.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxCamera;
using corvexa::CvxG;
using corvexa::CvxSprite;
using lumo::display::BitmapData;
using Frame = std::shared_ptr<BitmapData>;

constexpr uint32_t kBackground = 0xFF203040u;

// 96 × 64, opaque squares of 8 pixels in two colours.
Frame checkerBitmap() {
  auto bitmap = runtime::make<BitmapData>(96, 64, true, 0u);
  for (int32_t y = 0; y < 64; y++)
    for (int32_t x = 0; x < 96; x++) bitmap->setPixel32(x, y, (x / 8 + y / 8) % 2 ? 0xFFE0D040u : 0xFF3070C0u);
  return bitmap;
}

// 64 × 48, a colour ramp inside a transparent border, its lower half translucent and a mark in one
// corner, so that turns and mirrors show.
Frame patternBitmap() {
  auto bitmap = runtime::make<BitmapData>(64, 48, true, 0u);
  for (int32_t y = 2; y < 46; y++)
    for (int32_t x = 2; x < 62; x++) {
      uint32_t alpha = y < 24 ? 0xFFu : 0xA0u;
      uint32_t rgb = x < 14 && y < 12 ? 0xFFFFFFu
                                      : static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 |
                                            static_cast<uint32_t>(255 - x * 2);
      bitmap->setPixel32(x, y, alpha << 24 | rgb);
    }
  return bitmap;
}

// The scene's game, made for one render mode and zoom in a stage of the given size and drawn once.
class Scene {
public:
  Scene(bool tiles, double zoom, int32_t stageWidth = 960, int32_t stageHeight = 540)
      : harness_(stageWidth, stageHeight, tiles ? std::optional<std::string>("opengl") : std::nullopt) {
    harness_.start(1920, 1080, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 60, 60, true);
    CvxG::camera->bgColor = kBackground;
    CvxG::camera->set_zoom(zoom);
    auto plain = runtime::make<CvxSprite>(760, 440);
    plain->loadGraphic(checkerBitmap());
    auto fancy = runtime::make<CvxSprite>(860, 480);
    fancy->loadGraphic(patternBitmap());
    fancy->set_angle(30);
    fancy->scale->set(2, 1.5);
    fancy->set_alpha(0.5);
    fancy->color = 0xFF80C0;
    fancy->updateColorTransform();
    fancy->flipX = true;
    harness_.game->_state->add(plain);
    harness_.game->_state->add(fancy);
    testing_support::drawFrame(*harness_.game->_state);
  }

  lumo::display::Stage& stage() { return *harness_.stage; }
  corvexa::test::GameHarness& harness() { return harness_; }

  Frame renderWithSoftware() {
    render::Surface surface;
    backend::software::SoftwareRenderer renderer(surface);
    harness_.stage->_render(renderer);
    return support::bitmapOf(surface);
  }

private:
  corvexa::test::GameHarness harness_;
};

std::string scenePicture(const std::string& name) { return "tests/corvexa/references/" + name + ".png"; }

// The committed picture of a scene; written instead when asked to update.
Frame reference(const std::string& name, const Frame& software) {
  return support::reference(scenePicture(name), *software);
}

struct Case {
  const char* name;
  bool tiles;
  double zoom;
};
constexpr Case kCases[] = {
    {"camera_tiles_zoom1", true, 1},
    {"camera_tiles_zoom2", true, 2},
    {"camera_blit_zoom1", false, 1},
    {"camera_blit_zoom2", false, 2},
};

TEST(CvxCameraPixelTest, TheSoftwareRendererDrawsEachSceneAsCommitted) {
  for (const Case& c : kCases) {
    Scene scene(c.tiles, c.zoom);
    Frame frame = scene.renderWithSoftware();
    Frame expected = reference(c.name, frame);
    if (!expected) continue;
    EXPECT_EQ(support::countDifferences(c.name, *frame, *expected, 0), 0) << c.name;
  }
}

TEST(CvxCameraPixelTest, TheGlRendererDrawsTheTileScenesWithinTwoPerChannel) {
  auto context = gltest::GlTestContext::open(960, 540);
  ASSERT_TRUE(context);
  for (const Case& c : kCases) {
    if (!c.tiles) continue;
    Scene scene(true, c.zoom);
    Frame gl = context->render(scene.stage());
    Frame expected = support::readPng(support::referencePath(scenePicture(c.name)));
    ASSERT_TRUE(expected) << support::referencePath(scenePicture(c.name));
    EXPECT_EQ(support::countDifferences(std::string("GL ") + c.name, *gl, *expected, 2), 0);
    EXPECT_EQ(context->renderer().takeErrors(), "") << c.name;
  }
}

// The two modes sample differently (tile mode straight into the window, blit mode into a
// full-size buffer shown at half size), so they agree away from edges, not on every pixel.
TEST(CvxCameraPixelTest, TileAndBlitModeShowTheSameScene) {
  for (double zoom : {1.0, 2.0}) {
    Frame tiles = Scene(true, zoom).renderWithSoftware();
    Frame blit = Scene(false, zoom).renderWithSoftware();
    int differing = support::countDifferences("tiles against blit", *tiles, *blit, 24, 0);
    EXPECT_LT(differing, 960 * 540 / 200) << "zoom " << zoom;  // under half a percent
  }
}

TEST(CvxCameraPixelTest, TheGameShowsAtHalfSizeInAHalfSizeWindow) {
  for (bool tiles : {true, false}) {
    Frame frame = Scene(tiles, 1).renderWithSoftware();
    ASSERT_EQ(frame->get_width(), 960);
    // The background reaches every corner of the window.
    for (auto [x, y] : {std::pair{0, 0}, {959, 0}, {0, 539}, {959, 539}})
      EXPECT_EQ(frame->getPixel32(x, y), kBackground) << tiles << " at " << x << ", " << y;
    // The plain sprite spans game pixels 760 … 856 × 440 … 504: window pixels 380 … 428 × 220 … 252,
    // in squares of 4 window pixels. Its left column, clear of the other sprite, shows that.
    EXPECT_EQ(frame->getPixel32(379, 230), kBackground) << tiles;
    EXPECT_EQ(frame->getPixel32(380, 220), 0xFF3070C0u) << tiles;
    EXPECT_EQ(frame->getPixel32(383, 223), 0xFF3070C0u) << tiles;
    EXPECT_EQ(frame->getPixel32(384, 220), 0xFFE0D040u) << tiles;
    EXPECT_EQ(frame->getPixel32(380, 224), 0xFFE0D040u) << tiles;
    EXPECT_EQ(frame->getPixel32(380, 251), 0xFFE0D040u) << tiles;
    EXPECT_EQ(frame->getPixel32(380, 252), kBackground) << tiles;
  }
}

// Paused, the game draws nothing more, so a resize must place the last picture itself: where a
// fresh draw at the new size puts it, letterboxed, under the overlay.
TEST(CvxCameraPixelTest, APausedSceneResizedShowsWhereAFreshDrawAtThatSizeWould) {
  struct Size {
    int32_t width, height;
  };
  constexpr Size kSizes[] = {{480, 270}, {700, 300}, {800, 600}, {1280, 720}};
  for (const Case& c : kCases)
    for (Size size : kSizes) {
      std::string what = std::string(c.name) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
      Frame shown;
      {  // one game at a time: the engine's state is the process's
        Scene paused(c.tiles, c.zoom);
        paused.harness().deactivate();
        paused.harness().resize(size.width, size.height);
        shown = paused.renderWithSoftware();
      }
      Scene fresh(c.tiles, c.zoom, size.width, size.height);
      fresh.harness().deactivate();
      EXPECT_EQ(support::countDifferences(what, *shown, *fresh.renderWithSoftware(), 0), 0);
    }
}

} // namespace
