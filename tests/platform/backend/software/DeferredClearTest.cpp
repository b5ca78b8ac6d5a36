// The frame's clear waits for the first draw: an opaque fill of the whole frame only changes its
// colour, and a bitmap over the whole frame clears each row as it draws it. Each scene must give
// the frame it gives when the clear happens at once, which a first draw of one pixel in the
// background colour forces.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "backend/software/SoftwareRenderer.h"
#include "lumo/display/Graphics.h"
#include "platform/support/RenderScenes.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "runtime/Make.h"

namespace {

using lumo::display::Graphics;
using runtime::make;

constexpr int32_t kWidth = 16, kHeight = 8;
constexpr uint32_t kBackground = 0x336699u;

std::shared_ptr<Graphics> rect(double x, double y, double w, double h, uint32_t rgb, double alpha) {
  auto g = make<Graphics>();
  g->beginFill(rgb, alpha);
  g->drawRect(x, y, w, h);
  g->endFill();
  return g;
}

// Opaque, translucent and transparent texels in runs of four.
std::shared_ptr<lumo::display::BitmapData> mixed(int32_t width, int32_t height) {
  std::vector<uint32_t> argb;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t kind = static_cast<uint32_t>(x / 4 + y) % 3, alpha = kind == 0 ? 0xFFu : kind == 1 ? 0u : 0x60u;
      argb.push_back(alpha << 24 | static_cast<uint32_t>(x * 13 + y * 29) << 8 | 0x40u);
    }
  return support::bitmapOf(width, height, argb);
}

TEST(DeferredClear, EveryFrameEqualsOneClearedAtOnce) {
  using Draw = std::function<void(backend::software::SoftwareRenderer&, const render::RenderState&)>;
  auto wholeBitmap = mixed(kWidth, kHeight);
  auto sprite = mixed(5, 3);
  auto fill = [](std::shared_ptr<Graphics> g, render::BlendMode blend = render::BlendMode::NORMAL) {
    return [g, blend](backend::software::SoftwareRenderer& r, const render::RenderState& base) {
      render::RenderState state = base;
      state.blend = blend;
      g->_render(r, state);
    };
  };
  auto bitmapAt = [](std::shared_ptr<lumo::display::BitmapData> bitmap, double x, double y) {
    return [bitmap, x, y](backend::software::SoftwareRenderer& r, const render::RenderState& base) {
      render::RenderState state = base;
      state.world.tx = x;
      state.world.ty = y;
      r.drawBitmap(state, *bitmap, false);
    };
  };
  struct Scene {
    const char* name;
    std::vector<Draw> draws;
  } scenes[] = {
      {"nothing", {}},
      {"an opaque fill of the whole frame", {fill(rect(0, 0, kWidth, kHeight, 0xAA2211, 1))}},
      {"an opaque fill past the edges, then a translucent one",
       {fill(rect(-3, -2, 40, 20, 0x11AA22, 1)), fill(rect(0, 0, kWidth, kHeight, 0xFFFFFF, 0.5))}},
      {"a translucent fill of the whole frame", {fill(rect(0, 0, kWidth, kHeight, 0xAA2211, 0.5))}},
      {"an opaque fill of part of the frame", {fill(rect(0, 0, kWidth, kHeight - 1, 0xAA2211, 1))}},
      {"an added opaque fill of the whole frame", {fill(rect(0, 0, kWidth, kHeight, 0x202020, 1), render::BlendMode::ADD)}},
      {"a bitmap over the whole frame", {bitmapAt(wholeBitmap, 0, 0)}},
      {"an opaque fill, then a bitmap over the whole frame",
       {fill(rect(0, 0, kWidth, kHeight, 0xAA2211, 1)), bitmapAt(wholeBitmap, 0, 0)}},
      {"a bitmap over part of the frame, then one over the whole frame",
       {bitmapAt(sprite, 3, 2), bitmapAt(wholeBitmap, 0, 0)}},
      {"an opaque fill, then a small bitmap cut by the edge", {fill(rect(0, 0, kWidth, kHeight, 0xAA2211, 1)), bitmapAt(sprite, 13, -1)}},
  };
  auto dot = fill(rect(0, 0, 1, 1, kBackground, 1));
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.name);
    render::Surface deferred, atOnce;
    backend::software::SoftwareRenderer deferredRenderer(deferred), atOnceRenderer(atOnce);
    render::RenderState base;
    base.clip = {0, 0, kWidth, kHeight};
    for (int frame = 0; frame < 3; ++frame) {  // bitmaps are drawn from their runs from the second on
      deferredRenderer.beginFrame(kWidth, kHeight, kBackground);
      atOnceRenderer.beginFrame(kWidth, kHeight, kBackground);
      dot(atOnceRenderer, base);
      for (const Draw& draw : scene.draws) {
        draw(deferredRenderer, base);
        draw(atOnceRenderer, base);
      }
      deferredRenderer.endFrame();
      atOnceRenderer.endFrame();
      ASSERT_EQ(deferred.pixels(), atOnce.pixels()) << "frame " << frame;
    }
  }
}

} // namespace

namespace {

// A bitmap written after its premultiplied copy was made (as a camera's buffer is every frame)
// is drawn from its straight pixels where the draw allows, and so is one never given a copy; every
// frame must equal the one drawn from the patched copy.
TEST(StaleBitmap, DrawnFromItsStraightPixelsEqualsDrawnFromItsCopy) {
  struct Case {
    const char* name;
    render::Affine world;
    double alpha;
  } cases[] = {
      {"at a whole pixel", {1, 0, 0, 1, 2, 1}, 1},
      {"cut by the frame's edges", {1, 0, 0, 1, -3, 4}, 1},
      {"over the whole frame", {1, 0, 0, 1, 0, 0}, 1},
      {"scaled by two", {2, 0, 0, 2, 1, 0}, 1},
      {"scaled by a half, as a camera of twice the window", {0.5, 0, 0, 0.5, 1, 0}, 1},
      {"flipped", {-1, 0, 0, 1, 15, 0}, 1},
      {"half transparent", {1, 0, 0, 1, 0, 0}, 0.5},
  };
  for (const Case& c : cases) {
    for (bool copyMade : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.name << (copyMade ? ", its copy made" : ", no copy made yet"));
      auto stale = mixed(kWidth, kHeight);
      if (copyMade) stale->premultipliedTexels();
      stale->setPixel32(3, 2, 0x80FF8040u);
      stale->fillRect(lumo::geom::Rectangle(8, 1, 5, 3), 0xFF10E020u);
      stale->copyPixels(mixed(6, 4), lumo::geom::Rectangle(0, 0, 6, 4), lumo::geom::Point(1, 4), nullptr, nullptr, true);
      auto patched = stale->clone();
      patched->premultipliedTexels();
      render::Surface fromStale, fromPatched;
      backend::software::SoftwareRenderer staleRenderer(fromStale), patchedRenderer(fromPatched);
      render::RenderState state;
      state.clip = {0, 0, kWidth, kHeight};
      state.world = c.world;
      state.alpha = c.alpha;
      staleRenderer.beginFrame(kWidth, kHeight, kBackground);
      patchedRenderer.beginFrame(kWidth, kHeight, kBackground);
      staleRenderer.drawBitmap(state, *stale, false);
      patchedRenderer.drawBitmap(state, *patched, false);
      staleRenderer.endFrame();
      patchedRenderer.endFrame();
      ASSERT_EQ(fromStale.pixels(), fromPatched.pixels());
      // A plain draw reads the straight pixels: a bitmap never given a copy is not given one.
      if (!copyMade && c.world.b == 0 && c.world.c == 0 && c.world.a == 1 && c.alpha == 1) {
        EXPECT_FALSE(stale->_holdsPremultipliedCopy());
      }
      EXPECT_EQ(stale->premultipliedTexels(), patched->premultipliedTexels());
    }
  }
}

} // namespace
