// A window's frame drawn again only where its bitmaps changed must hold, every frame, what the
// software renderer draws whole, and every pixel that differs from the last frame must lie in an
// area it names (only those reach the window). Shown through its rows, the window built from the
// named areas alone must hold the same, whether a frame was drawn or written from its one bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/software/IncrementalRenderer.h"
#include "backend/software/SoftwareRenderer.h"
#include "lumo/display/BitmapData.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "platform/support/RenderScenes.h"
#include "render/OpaqueRuns.h"

namespace {

using lumo::display::BitmapData;
using lumo::geom::Rectangle;

// At these sizes the buffer of 80 by 48 texels covers the frame exactly at half scale. Drawn
// unscaled, it shows only its top left 40 by 24 texels until a step moves it.
constexpr int32_t kWidth = 40, kHeight = 24;

std::vector<uint32_t> noise(int32_t width, int32_t height, uint32_t seed) {
  return support::mixedTexels(width, height, seed, 9, 13);
}

// What a frame draws: the camera's buffer at half size over the frame, a sprite, maybe a fill.
struct Scene {
  std::shared_ptr<BitmapData> buffer = support::bitmapOf(2 * kWidth, 2 * kHeight, noise(2 * kWidth, 2 * kHeight, 3));
  std::shared_ptr<BitmapData> sprite = support::bitmapOf(6, 5, noise(6, 5, 11));
  int32_t width = kWidth, height = kHeight;
  uint32_t background = 0x336699u;
  render::Affine spriteAt{1, 0, 0, 1, 5, 7};
  render::Affine bufferAt{0.5, 0, 0, 0.5, 0, 0};
  double bufferAlpha = 1;
  // Far wider and taller than a frame, so the intersection in draw leaves the whole frame. A step
  // that narrows it cuts the buffer alone, as the fill and the sprite get the full bounds back.
  render::PixelClip bufferClip{0, 0, 1 << 20, 1 << 20};
  bool spriteShown = true, smoothBuffer = false, withFill = false;

  // Takes the base renderer so that both renderers under test receive the very same calls. The
  // order is fixed as buffer, fill, sprite, and each later draw composites over the earlier ones.
  void draw(render::Renderer& renderer) const {
    renderer.beginFrame(width, height, background);
    render::RenderState state;
    state.clip = renderer.bounds().intersect(bufferClip);
    state.world = bufferAt;
    state.alpha = bufferAlpha;
    renderer.drawBitmap(state, *buffer, smoothBuffer);
    // The state is reused for the draws that follow, so the buffer's clip and alpha are undone
    // here. Otherwise a case that fades or clips the buffer would also change the fill and the
    // sprite.
    state.clip = renderer.bounds();
    state.alpha = 1;
    if (withFill) {
      render::PathFill fill;
      // Pairs of x and y: the corners (2,2), (9,2), (9,6) and (2,6), a box of 7 by 4 pixels. The
      // contour ends after 4 points, not after 8 numbers.
      fill.points = {2, 2, 9, 2, 9, 6, 2, 6};
      fill.contourEnds = {4};
      fill.paint.rgb = 0xFF8800u;
      fill.paint.alpha = 0.5;
      // The fill's points are frame pixels, so the buffer's scale left in the state has to go
      // first.
      state.world = {};
      renderer.fillPath(state, fill);
    }
    if (spriteShown) {
      state.world = spriteAt;
      renderer.drawBitmap(state, *sprite, false);
    }
    renderer.endFrame();
  }
};

using Step = std::function<void(Scene&)>;

// The buffer alone over the frame, unscaled: a frame its rows can be written from.
void bufferAlone(Scene& s) {
  s.spriteShown = false;
  // Resets the whole transform, so this step also undoes a flip or a shift left by the frame
  // before it.
  s.bufferAt = {};
}

TEST(IncrementalRenderer, EveryFrameHoldsTheWholeDrawAndNamesWhatChanged) {
  struct Case {
    const char* name;
    std::vector<Step> frames;  // each changes the scene, then both draw it
  } cases[] = {
      {"nothing changes", {[](Scene&) {}, [](Scene&) {}}},
      {"a rectangle of the buffer filled",
       {[](Scene& s) { s.buffer->fillRect(Rectangle(10, 6, 9, 7), 0xFF20C040u); },
        [](Scene& s) { s.buffer->fillRect(Rectangle(61, 30, 19, 18), 0x80FFFFFFu); }}},
      {"one texel at each edge and corner",
       {[](Scene& s) {
          // At half size, pixel x samples texel 2x + 1, so no pixel reads texel 0 of a row or
          // column. This write changes the buffer but not the frame, while the next one, at (79,
          // 47), shows in the last pixel, (39, 23).
          s.buffer->setPixel32(0, 0, 0xFFFF0000u);
          s.buffer->setPixel32(2 * kWidth - 1, 2 * kHeight - 1, 0xFF00FF00u);
        },
        [](Scene& s) {
          // Both of these are sampled: texel (1, 47) by pixel (0, 23) and texel (79, 1) by pixel
          // (39, 0).
          s.buffer->setPixel32(1, 2 * kHeight - 1, 0x40FFFF00u);
          s.buffer->setPixel32(2 * kWidth - 1, 1, 0xFF0000FFu);
        }}},
      {"the camera's frame: a whole fill, then copies",
       {[](Scene& s) {
          s.buffer->fillRect(Rectangle(0, 0, 2 * kWidth, 2 * kHeight), 0xFF102030u);
          s.buffer->copyPixels(s.sprite, Rectangle(0, 0, 6, 5), lumo::geom::Point(20, 10), nullptr, nullptr, true);
        },
        [](Scene& s) {
          // The same writes as the frame before: every texel is written again, yet the buffer ends
          // up holding what it held.
          s.buffer->fillRect(Rectangle(0, 0, 2 * kWidth, 2 * kHeight), 0xFF102030u);
          s.buffer->copyPixels(s.sprite, Rectangle(0, 0, 6, 5), lumo::geom::Point(20, 10), nullptr, nullptr, true);
        },
        [](Scene& s) {
          // The fill wipes the copy at (20, 10) before the new one lands at (33, 21), so both
          // places change. The odd offset also makes the frame sample the sprite's columns 0, 2
          // and 4 instead of 1, 3 and 5.
          s.buffer->fillRect(Rectangle(0, 0, 2 * kWidth, 2 * kHeight), 0xFF102030u);
          s.buffer->copyPixels(s.sprite, Rectangle(0, 0, 6, 5), lumo::geom::Point(33, 21), nullptr, nullptr, true);
        }}},
      {"written many times between frames",
       {[](Scene& s) {
          // A hundred separate writes along a slanted line, with the column wrapping at 80: i = 79
          // writes (79, 26), i = 80 writes (0, 26) and i = 99 writes (19, 33).
          for (int i = 0; i < 100; ++i) s.buffer->setPixel32(i % (2 * kWidth), i / 3, 0xFF000000u | uint32_t(i));
        }}},
      {"the sprite moves, leaves and comes back",
       {[](Scene& s) { s.spriteAt.tx = 30; },
        [](Scene& s) { s.spriteShown = false; },
        [](Scene& s) { s.spriteShown = true; },
        [](Scene& s) { s.spriteAt = {2, 0, 0, 2, -3, 15}; }}},
      {"the sprite's own pixels change", {[](Scene& s) { s.sprite->setPixel32(2, 2, 0xFFFFFFFFu); }}},
      {"the sprite's bitmap replaced by another",
       {[](Scene& s) { s.sprite = support::bitmapOf(6, 5, noise(6, 5, 12)); }}},
      {"the buffer drawn smoothed, then not",
       {[](Scene& s) { s.smoothBuffer = true; },
        [](Scene& s) { s.buffer->setPixel32(40, 20, 0xFFFFFFFFu); },
        [](Scene& s) { s.smoothBuffer = false; }}},
      {"a fill among the bitmaps, then none",
       {[](Scene& s) { s.withFill = true; }, [](Scene& s) { s.buffer->setPixel32(5, 5, 0xFF000000u); },
        [](Scene& s) { s.withFill = false; }, [](Scene& s) { s.buffer->setPixel32(6, 5, 0xFF000000u); }}},
      {"a new background, then a new size",
       {[](Scene& s) { s.background = 0x000000u; }, [](Scene& s) { s.width = 31, s.height = 17; }}},
      // The buffer alone, unscaled: its translucent and transparent texels over the background.
      {"the buffer alone, written every frame and then left",
       {bufferAlone, [](Scene& s) { s.buffer->setPixel32(3, 4, 0x80FF0000u); }, [](Scene&) {}, [](Scene&) {},
        [](Scene& s) { s.buffer->fillRect(Rectangle(0, 0, 2 * kWidth, 2 * kHeight), 0x00000000u); }}},
      {"the buffer alone, moved by whole pixels to its far edges",
       {bufferAlone, [](Scene& s) { s.bufferAt.tx = -3, s.bufferAt.ty = -2; },
        [](Scene& s) { s.bufferAt.tx = -kWidth, s.bufferAt.ty = -kHeight; },
        [](Scene& s) { s.bufferAt.tx = -kWidth - 1; }, [](Scene& s) { s.bufferAt.tx = 2; },
        [](Scene& s) { s.bufferAt.tx = -0.5; }, [](Scene& s) { s.bufferAt = {}; }}},
      {"the buffer alone, flipped, clipped, faded, smoothed, then plain",
       {bufferAlone, [](Scene& s) { s.bufferAt = {-1, 0, 0, 1, kWidth, 0}; }, bufferAlone,
        [](Scene& s) { s.bufferClip = {0, 0, kWidth - 1, kHeight}; }, [](Scene& s) { s.bufferClip.right = 1 << 20; },
        [](Scene& s) { s.bufferAlpha = 0.5; }, [](Scene& s) { s.bufferAlpha = 1; },
        [](Scene& s) { s.smoothBuffer = true; }, [](Scene& s) { s.smoothBuffer = false; }}},
      {"the buffer alone, then a sprite over it, then alone again",
       {bufferAlone, [](Scene& s) { s.spriteShown = true; }, [](Scene& s) { s.spriteShown = false; },
        [](Scene& s) { s.buffer->setPixel32(0, 0, 0xFFFFFFFFu); }, [](Scene& s) { s.withFill = true; },
        [](Scene& s) { s.withFill = false; }}},
      {"the buffer unscaled, a sprite over it at its edges",
       {bufferAlone, [](Scene& s) { s.spriteShown = true, s.spriteAt = {1, 0, 0, 1, -3, -2}; },
        [](Scene& s) { s.spriteAt = {1, 0, 0, 1, kWidth - 2, kHeight - 1}; },
        [](Scene& s) { s.spriteAt = {-2, 0, 0, 2, 12, 3}; }, [](Scene& s) { s.spriteAt = {8, 0, 0, 5, 0, 0}; },
        [](Scene& s) { s.buffer->setPixel32(1, 1, 0x40FFFFFFu); }}},
      {"the buffer alone at a new size and background",
       {bufferAlone, [](Scene& s) { s.width = 31, s.height = 17; }, [](Scene& s) { s.background = 0xFF0000u; }}},
  };
  // Set once a frame in any case was written straight from its bitmap. Without the check at the
  // end, the cases could pass with that path never taken.
  bool writtenFromTheBitmap = false;
  for (bool throughRows : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (throughRows ? ", shown through its rows" : ""));
      // Scene, surfaces and renderers are new for each case, so nothing kept from one case can
      // hide a change missed in the next.
      Scene scene;
      render::Surface kept, drawnWhole;
      backend::software::IncrementalRenderer incremental(kept, throughRows);
      backend::software::SoftwareRenderer whole(drawnWhole);
      // The window: the last frame's named areas written over it from the frame's rows.
      std::vector<uint32_t> window, before;
      // Has to run once after every incremental draw: through the rows it applies that frame's
      // areas to the window, and a frame passed over would leave its changes out for good.
      auto shown = [&] {
        if (!throughRows) return kept.pixels();
        // At an unchanged size this keeps the last frame's pixels, which is what exposes an area
        // left unnamed. At a new size the old pixels fall on other columns, so the window comes
        // out right only if the areas cover what they got wrong.
        window.resize(size_t(incremental.frameWidth()) * size_t(incremental.frameHeight()));
        for (const render::PixelClip& area : incremental.changedAreas())
          for (int32_t y = area.top; y < area.bottom; ++y)
            incremental.writeRow(area.left, y, area.right - area.left,
                                 window.data() + size_t(y) * size_t(incremental.frameWidth()) + size_t(area.left));
        writtenFromTheBitmap = writtenFromTheBitmap || incremental.lastFramePlain();
        return window;
      };
      auto expected = [&] {
        if (!throughRows) return drawnWhole.pixels();
        // The rows come out with red and blue the other way round from the surface's pixels, so
        // the whole draw is swapped before the two are compared.
        std::vector<uint32_t> argb(drawnWhole.pixels());
        for (uint32_t& pixel : argb) pixel = render::swapRedBlue(pixel);
        return argb;
      };
      scene.draw(incremental);
      scene.draw(whole);
      ASSERT_EQ(shown(), expected()) << "first frame";
      for (size_t frame = 0; frame < c.frames.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        // Taken before the step and the draw, since the comparison below needs the pixels as the
        // last frame left them.
        const std::vector<uint32_t> last = throughRows ? window : kept.pixels();
        const int32_t lastWidth = incremental.frameWidth(), lastHeight = incremental.frameHeight();
        c.frames[frame](scene);
        scene.draw(incremental);
        scene.draw(whole);
        ASSERT_EQ(shown(), expected());
        // Through the rows, a changed pixel outside the areas has already failed the comparison
        // above, as the window would still hold its old value. After a change of size there is no
        // earlier pixel to compare with.
        if (throughRows || incremental.frameWidth() != lastWidth || incremental.frameHeight() != lastHeight) continue;
        for (int32_t y = 0; y < kept.height(); ++y)
          for (int32_t x = 0; x < kept.width(); ++x) {
            // Only changed pixels must be named. An area may also hold unchanged ones; the next
            // test limits how many.
            if (kept.pixel(x, y) == last[size_t(y) * size_t(lastWidth) + size_t(x)]) continue;
            bool named = false;
            for (const render::PixelClip& area : incremental.changedAreas())
              named = named || (x >= area.left && x < area.right && y >= area.top && y < area.bottom);
            ASSERT_TRUE(named) << "pixel " << x << ", " << y << " changed outside the named areas";
          }
      }
    }
  EXPECT_TRUE(writtenFromTheBitmap) << "no frame was written from its bitmap";
}

// Between frames where only a small part of the buffer changes, only about that part is named.
TEST(IncrementalRenderer, NamesOnlyTheReachOfWhatChanged) {
  Scene scene;
  render::Surface kept;
  backend::software::IncrementalRenderer incremental(kept, false);
  scene.draw(incremental);
  scene.draw(incremental);  // the buffer's changes are followed from here on
  EXPECT_TRUE(incremental.changedAreas().empty());
  // Texel columns 40 to 43 and rows 20 to 21 fall on pixel columns 20 and 21 of row 10 at half
  // size, clear of the sprite.
  scene.buffer->fillRect(Rectangle(40, 20, 4, 2), 0xFFFFFFFFu);
  scene.draw(incremental);
  ASSERT_EQ(incremental.changedAreas().size(), 1u);
  const render::PixelClip area = incremental.changedAreas()[0];
  // Right and bottom are exclusive, so these four checks ask the area to hold at least columns 20
  // to 21 of row 10.
  EXPECT_LE(area.left, 20);
  EXPECT_LE(area.top, 10);
  EXPECT_GE(area.right, 22);
  EXPECT_GE(area.bottom, 11);
  // The change itself covers 2 pixels. The limit leaves room for a margin, for example 6 by 5 with
  // two pixels on each side, but is far below the frame's 960.
  EXPECT_LE(int64_t(area.right - area.left) * (area.bottom - area.top), 36);
}

} // namespace
