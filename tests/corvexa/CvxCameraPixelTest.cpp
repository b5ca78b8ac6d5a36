// One scene drawn by the whole engine: a game of 1920 × 1080 in a 960 × 540 stage, a camera with
// a background colour, a plain sprite and over it a tinted, turned, scaled, half-transparent and
// mirrored one, at zoom 1 and 2. Tile mode is drawn by the software and the GL renderer, blit mode
// by the software renderer; the software frames must equal the committed PNGs exactly, the GL
// frames come within 2 per channel of them. OZMIRA_UPDATE_REFERENCES=1 writes the PNGs anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/png/PngCodec.h"
#include "backend/software/SoftwareRenderer.h"
#include "backend/software/SoftwareSurface.h"
#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/graphics/tile/CvxDrawBaseItem.h"
#include "corvexa/support/GameHarness.h"
#include "corvexa/system/frontEnds/CameraFrontEnd.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "platform/backend/gl/GlTestContext.h"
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

// The frame loop's draw for every camera, in its order: clear and fill, the state's draw, the
// batches (tile mode), the overlays.
void drawFrame(corvexa::CvxState& state) {
  using corvexa::graphics::tile::CvxDrawBaseItem;
  if (CvxG::renderTile) CvxDrawBaseItem::drawCalls = 0;
  corvexa::CvxCameraList& cameras = *CvxG::cameras->list;
  for (int32_t i = 0; i < cameras.length(); i++) {
    CvxCamera& camera = *cameras[i];
    if (CvxG::renderBlit) {
      camera.checkResize();
      camera.fill(camera.bgColor, camera.useBgAlphaBlending);
      camera.screen->dirty = true;
    } else {
      camera.clearDrawStack();
      camera.canvas->get_graphics()->clear();
      camera.fill(camera.bgColor & 0x00FFFFFFu, camera.useBgAlphaBlending, (camera.bgColor >> 24) / 255.0);
    }
  }
  state.draw();
  for (int32_t i = 0; i < cameras.length(); i++) {
    if (CvxG::renderTile) cameras[i]->render();
    cameras[i]->drawFX();
    if (CvxG::renderBlit) cameras[i]->screen->dirty = true;
  }
}

// The scene's game, made for one render mode and zoom and drawn once.
class Scene {
public:
  Scene(bool tiles, double zoom)
      : harness_(960, 540, tiles ? std::optional<std::string>("opengl") : std::nullopt) {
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
    drawFrame(*harness_.game->_state);
  }

  lumo::display::Stage& stage() { return *harness_.stage; }

  Frame renderWithSoftware() {
    backend::software::SoftwareSurface surface;
    backend::software::SoftwareRenderer renderer(surface);
    harness_.stage->__render(renderer);
    return surface.toBitmapData();
  }

private:
  corvexa::test::GameHarness harness_;
};

std::string referencePath(const std::string& name) {
  const char* source = std::getenv("OZMIRA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/tests/corvexa/references/" + name + ".png";
}

Frame readPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto image = backend::png::decode(bytes);
  if (!image) return nullptr;
  auto bitmap = runtime::make<BitmapData>(image->width, image->height, true, 0u);
  for (int32_t y = 0; y < image->height; y++)
    for (int32_t x = 0; x < image->width; x++) {
      const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * image->width + x) * 4];
      bitmap->setPixel32(x, y, uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
  return bitmap;
}

void writePng(const std::string& path, const BitmapData& frame) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < frame.get_height(); y++)
    for (int32_t x = 0; x < frame.get_width(); x++) {
      uint32_t argb = frame.getPixel32(x, y);
      rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    }
  auto bytes = backend::png::encode(frame.get_width(), frame.get_height(), rgba);
  ASSERT_TRUE(bytes);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                              static_cast<std::streamsize>(bytes->size()));
}

std::string hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", argb);
  return text;
}

// Counts the pixels further than `tolerance` per channel apart and reports the first few.
int countDifferences(const std::string& what, const BitmapData& actual, const BitmapData& expected, int tolerance,
                     int report = 8) {
  EXPECT_EQ(actual.get_width(), expected.get_width()) << what;
  EXPECT_EQ(actual.get_height(), expected.get_height()) << what;
  int count = 0;
  for (int32_t y = 0; y < expected.get_height(); y++)
    for (int32_t x = 0; x < expected.get_width(); x++) {
      uint32_t a = actual.getPixel32(x, y), b = expected.getPixel32(x, y);
      if (gltest::channelDistance(a, b) <= tolerance) continue;
      if (count++ < report)
        ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << hex(a) << ", expected " << hex(b);
    }
  return count;
}

// The committed picture of a scene; written instead when asked to update.
Frame reference(const std::string& name, const Frame& software) {
  std::string path = referencePath(name);
  if (std::getenv("OZMIRA_UPDATE_REFERENCES")) writePng(path, *software);
  Frame expected = readPng(path);
  EXPECT_TRUE(expected) << "no reference picture " << path << " (run through ctest, or set OZMIRA_SOURCE_DIR)";
  return expected;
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
    EXPECT_EQ(countDifferences(c.name, *frame, *expected, 0), 0) << c.name;
  }
}

TEST(CvxCameraPixelTest, TheGlRendererDrawsTheTileScenesWithinTwoPerChannel) {
  auto context = gltest::GlTestContext::open(960, 540);
  ASSERT_TRUE(context);
  for (const Case& c : kCases) {
    if (!c.tiles) continue;
    Scene scene(true, c.zoom);
    Frame gl = context->render(scene.stage());
    Frame expected = readPng(referencePath(c.name));
    ASSERT_TRUE(expected) << referencePath(c.name);
    EXPECT_EQ(countDifferences(std::string("GL ") + c.name, *gl, *expected, 2), 0);
    EXPECT_EQ(context->renderer().takeErrors(), "") << c.name;
  }
}

// The two modes sample differently (tile mode straight into the window, blit mode into a
// full-size buffer shown at half size), so they agree away from edges, not on every pixel.
TEST(CvxCameraPixelTest, TileAndBlitModeShowTheSameScene) {
  for (double zoom : {1.0, 2.0}) {
    Frame tiles = Scene(true, zoom).renderWithSoftware();
    Frame blit = Scene(false, zoom).renderWithSoftware();
    int differing = countDifferences("tiles against blit", *tiles, *blit, 24, 0);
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

} // namespace
