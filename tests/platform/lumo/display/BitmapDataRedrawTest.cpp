// A bitmap filled whole with the same value every frame and drawn into (a camera's buffer) leaves
// in place what the same draws paint again and refills the rest: frame after frame, its pixels
// must be those of a new bitmap given the same fill and draws, bit for bit, also when read in the
// middle of a frame or drawn from. Under a translucent overlay across it (the credits over the
// play), a draw that changes is painted again only about where it was and is.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumo/display/BitmapData.h"
#include "lumo/geom/ColorTransform.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "platform/support/ComparisonScenes.h"
#include "platform/support/RenderScenes.h"
#include "runtime/Make.h"

namespace {

using lumo::display::BitmapData;
using lumo::geom::ColorTransform;
using lumo::geom::Matrix;
using lumo::geom::Point;
using lumo::geom::Rectangle;
using runtime::make;
using support::pixelsOf;
using Bitmap = std::shared_ptr<BitmapData>;

constexpr int32_t kSide = 64;

struct Op {
  // Faded: Scaled with alpha 0.8, as a link icon under the pointer.
  enum Kind { Merge, Copy, Scaled, Faded, FillPart, Pixel, ChangeSource, Read, DrawFrom } kind;
  int source = 0;
  double x = 0, y = 0;
};

struct Frame {
  uint32_t fill;
  std::vector<Op> ops;
};

// What an op does to a bitmap; ChangeSource changes the shared source once, for both bitmaps.
void apply(const Op& op, BitmapData& target, const std::vector<Bitmap>& sources) {
  const Bitmap& source = sources[op.source];
  const Rectangle whole(0, 0, source->get_width(), source->get_height());
  switch (op.kind) {
  case Op::Merge: target.copyPixels(source, whole, Point(op.x, op.y), nullptr, nullptr, true); break;
  case Op::Copy: target.copyPixels(source, whole, Point(op.x, op.y)); break;
  case Op::Scaled: {
    const Matrix m(1.5, 0, 0, 1.25, op.x, op.y);
    target.draw(source, &m);
    break;
  }
  case Op::Faded: {
    const Matrix m(1.5, 0, 0, 1.25, op.x, op.y);
    const ColorTransform faded(1, 1, 1, 0.8, 0, 0, 0, 0);
    target.draw(source, &m, &faded);
    break;
  }
  case Op::FillPart: target.fillRect(Rectangle(op.x, op.y, 9, 5), 0x80FF8000u); break;
  case Op::Pixel: target.setPixel32(static_cast<int32_t>(op.x), static_cast<int32_t>(op.y), 0xFF00FF00u); break;
  default: break;
  }
}

struct Case {
  const char* name;
  std::vector<Frame> frames;
};

const uint32_t kBack = 0xFF203040u;

std::vector<Case> cases() {
  const Op a{Op::Merge, 0, 4, 4}, b{Op::Merge, 1, 30, 8}, c{Op::Scaled, 2, 10, 36}, d{Op::Copy, 1, 40, 40};
  const Op aMoved{Op::Merge, 0, 7, 5}, bOverA{Op::Merge, 1, 12, 10}, bOverAMoved{Op::Merge, 1, 13, 11};
  const Op cOverB{Op::Scaled, 2, 16, 24}, change0{Op::ChangeSource, 0}, change1{Op::ChangeSource, 1};
  std::vector<Case> all = {
      {"the same draws again", {{kBack, {a, b, c, d}}, {kBack, {a, b, c, d}}, {kBack, {a, b, c, d}}}},
      {"a draw moves over where it was", {{kBack, {a, b}}, {kBack, {aMoved, b}}, {kBack, {aMoved, b}}}},
      {"a draw is left out, then comes back", {{kBack, {a, b, c}}, {kBack, {a, c}}, {kBack, {a, b, c}}}},
      {"overlapping draws, then in the other order",
       {{kBack, {a, bOverA}}, {kBack, {a, bOverA}}, {kBack, {bOverA, a}}, {kBack, {bOverA, a}}}},
      {"overlapping draws, the second moved", {{kBack, {a, bOverA}}, {kBack, {a, bOverA}}, {kBack, {a, bOverAMoved}}}},
      {"overlapping draws, the second left out", {{kBack, {a, bOverA}}, {kBack, {a}}, {kBack, {a}}}},
      {"overlapping draws, read between them", {{kBack, {a, bOverA}}, {kBack, {a, {Op::Read}, bOverA}}}},
      {"overlapping draws, a source changes between them",
       {{kBack, {a, bOverA}}, {kBack, {a, change0, bOverA}}, {kBack, {a, change1, bOverA}}, {kBack, {a, bOverA}},
        {kBack, {a, change0, bOverAMoved}}}},
      {"three draws in a chain, one scaled",
       {{kBack, {a, bOverA, cOverB, d}}, {kBack, {a, bOverA, cOverB, d}}, {kBack, {a, bOverA, d, cOverB}},
        {kBack, {a, bOverA, {Op::DrawFrom}, cOverB, d}}, {kBack, {a, bOverA, cOverB, d}}}},
      {"a new draw over one left in place", {{kBack, {a, b}}, {kBack, {a, b, bOverA}}, {kBack, {a, b}}}},
      {"the source changes between frames",
       {{kBack, {a, c}}, {kBack, {{Op::ChangeSource, 0}, {Op::ChangeSource, 2}, a, c}}, {kBack, {a, c}}}},
      {"the source changes after it was drawn", {{kBack, {a}}, {kBack, {a, {Op::ChangeSource, 0}}}, {kBack, {a}}}},
      {"another fill value", {{kBack, {a, b}}, {0xFF000000u, {a, b}}, {0xFF000000u, {b}}, {kBack, {a, b}}}},
      {"transparent black with copies", {{0, {d, a}}, {0, {d, a}}, {0, {d}}, {0, {}}, {0, {d, a}}}},
      {"exact copies over the last frame's, as a sprite's frame is painted",
       {{0, {{Op::Copy, 0, 4, 4}}}, {0, {change0, {Op::Copy, 0, 4, 4}}}, {0, {{Op::Copy, 2, 4, 4}}},
        {0, {{Op::Copy, 0, 4, 4}, {Op::Merge, 1, 6, 6}}}, {0, {{Op::Copy, 1, 4, 4}}}}},
      {"transparent black with the same copy, drawn from", {{0, {d}}, {0, {d, {Op::DrawFrom}}}}},
      {"read in the middle of a frame",
       {{kBack, {a, b, c}}, {kBack, {a, {Op::Read}, b, c}}, {kBack, {{Op::Read}, a, c}}, {kBack, {a, c}}}},
      {"drawn from in the middle of a frame",
       {{kBack, {a, b}}, {kBack, {a, {Op::DrawFrom}, b}}, {kBack, {{Op::DrawFrom}, b}}}},
      {"part fills and pixels between draws",
       {{kBack, {a, b}},
        {kBack, {a, {Op::FillPart, 0, 6, 6}, b, {Op::Pixel, 0, 33, 9}}},
        {kBack, {a, b}},
        {kBack, {a, {Op::Pixel, 0, 5, 5}, b}}}},
  };
  // A sprite's frame: a figure amid transparent pixels, whose blended copies are cut to where it
  // shows once it has been copied twice at a version; its change at (3, 2) shows where nothing did.
  const Op figure{Op::Merge, 3, 20, 20}, figureMoved{Op::Merge, 3, 23, 18}, change3{Op::ChangeSource, 3};
  all.push_back({"a figure amid transparent pixels, again, moved, its source changed",
                 {{kBack, {figure}}, {kBack, {figure}}, {kBack, {figure, b}}, {kBack, {figureMoved, b}},
                  {kBack, {change3, figureMoved, b}}, {kBack, {figureMoved, bOverA, figure}}, {kBack, {figure}},
                  {kBack, {b, figure}}}});
  // Under a translucent overlay across the bitmap (source 4) all draws are one cluster; icons
  // (Scaled, Faded) of one source change look, place and visibility.
  const Op overlay{Op::Merge, 4, 0, 0}, icon{Op::Scaled, 2, 10, 40}, faded{Op::Faded, 2, 10, 40};
  const Op icon2{Op::Scaled, 2, 30, 40}, faded2{Op::Faded, 2, 30, 40}, icon3{Op::Scaled, 2, 46, 44};
  const Op iconMoved{Op::Scaled, 2, 14, 43}, text{Op::Merge, 1, 40, 2};
  const Frame still{kBack, {a, b, overlay, text, icon, icon2, icon3}};
  auto under = [&](std::vector<Op> icons) {
    Frame frame{kBack, {a, b, overlay, text}};
    frame.ops.insert(frame.ops.end(), icons.begin(), icons.end());
    return frame;
  };
  std::vector<Case> overlaid = {
      {"under an overlay, an icon's alpha changes and back",
       {still, still, under({faded, icon2, icon3}), under({faded, icon2, icon3}), still, under({icon, faded2, icon3})}},
      {"under an overlay, two icons' alpha change at once", {still, still, under({faded, faded2, icon3}), still}},
      {"under an overlay, an icon moves", {still, still, under({iconMoved, icon2, icon3}), still}},
      {"under an overlay, an icon is left out, then comes back",
       {still, still, under({icon, icon3}), under({icon, icon3}), still, under({icon2, icon3}), still}},
      {"under an overlay, the last icon is left out", {still, still, under({icon, icon2}), still}},
      {"under an overlay, an icon is added", {still, still, under({icon, icon2, faded, icon3}), still}},
      {"under an overlay, an icon fades, read in the middle",
       {still, still, under({faded, {Op::Read}, icon2, icon3}), under({icon, icon2, {Op::DrawFrom}, icon3}), still}},
      {"under an overlay, an icon fades, its source changes",
       {still, still, under({faded, icon2, {Op::ChangeSource, 2}, icon3}), under({icon, icon2, icon3}), still}},
      {"under an overlay, an icon fades, a part fill over it",
       {still, still, under({faded, {Op::FillPart, 0, 12, 44}, icon2, icon3}), still}},
      {"under an overlay, everything changes",
       {still, still, under({faded, faded2, iconMoved, icon3, icon2, {Op::Faded, 1, 2, 2}, {Op::Faded, 0, 40, 20}}),
        {kBack, {aMoved, bOverA, overlay, text, faded, faded2, icon3}}, still}},
  };
  all.insert(all.end(), overlaid.begin(), overlaid.end());
  // More draws than are followed: the fill refills what was written.
  Frame many{kBack, {}};
  for (int i = 0; i < 40; i++) many.ops.push_back({Op::Merge, i % 3, double(i % 8) * 7, double(i / 8) * 11});
  Frame fewer = many;
  fewer.ops.resize(20);
  all.push_back({"more draws than are followed", {many, many, fewer, fewer, many}});
  return all;
}

// 26 × 30, transparent but for a figure over (9..20, 12..27), its edge translucent.
Bitmap figureBitmap() {
  auto figure = make<BitmapData>(26, 30, true, 0u);
  auto pattern = support::patternBitmap(12, 16);
  figure->copyPixels(pattern, Rectangle(0, 0, 12, 16), Point(9, 12));
  figure->fillRect(Rectangle(9, 12, 12, 1), 0x60A0C0E0u);
  return figure;
}

// The sources the ops draw: patterns, a figure, and a translucent overlay the size of the bitmap.
std::vector<Bitmap> sourcesForTests() {
  return {support::patternBitmap(20, 16), support::patternBitmap(14, 22), support::patternBitmap(12, 10),
          figureBitmap(), make<BitmapData>(kSide, kSide, true, 0x99101820u)};
}

TEST(BitmapDataRedrawTest, EachFrameEqualsAFreshBitmapGivenTheSameFillAndDraws) {
  // Read after every frame (as a window shows a camera's buffer) or only after the last.
  for (const bool readEachFrame : {true, false})
  for (const Case& c : cases()) {
    SCOPED_TRACE(std::string(c.name) + (readEachFrame ? ", read each frame" : ", read at the end"));
    std::vector<Bitmap> sources = sourcesForTests();
    auto subject = make<BitmapData>(kSide, kSide, true, 0u);
    uint32_t seed = 10;
    for (size_t f = 0; f < c.frames.size(); f++) {
      SCOPED_TRACE("frame " + std::to_string(f));
      const Frame& frame = c.frames[f];
      auto fresh = make<BitmapData>(kSide, kSide, true, 0u);
      const Rectangle all(0, 0, kSide, kSide);
      subject->fillRect(all, frame.fill);
      fresh->fillRect(all, frame.fill);
      for (const Op& op : frame.ops) {
        if (op.kind == Op::ChangeSource) {
          sources[op.source]->setPixel32(3, 2, 0xFF000000u | seed++);
        } else if (op.kind == Op::Read) {
          EXPECT_EQ(pixelsOf(*subject), pixelsOf(*fresh)) << "read in the middle";
        } else if (op.kind == Op::DrawFrom) {
          auto fromSubject = make<BitmapData>(kSide, kSide, true, 0u);
          auto fromFresh = make<BitmapData>(kSide, kSide, true, 0u);
          fromSubject->copyPixels(subject, all, Point(0, 0), nullptr, nullptr, true);
          fromFresh->copyPixels(fresh, all, Point(0, 0), nullptr, nullptr, true);
          EXPECT_EQ(pixelsOf(*fromSubject), pixelsOf(*fromFresh)) << "drawn from";
        } else {
          apply(op, *subject, sources);
          // The fresh bitmap's sources are new too: nothing kept about them from earlier copies.
          std::vector<Bitmap> newSources;
          for (const Bitmap& source : sources) newSources.push_back(source->clone());
          apply(op, *fresh, newSources);
        }
      }
      if (!readEachFrame && f + 1 < c.frames.size()) continue;
      EXPECT_EQ(pixelsOf(*subject), pixelsOf(*fresh));
      EXPECT_EQ(subject->getPixel32(kSide - 1, kSide - 1), fresh->getPixel32(kSide - 1, kSide - 1));
    }
  }
}

// Drawn again in place, nothing changes: the version stays, so what was made from the pixels
// (a renderer's texture, the premultiplied copy) holds.
TEST(BitmapDataRedrawTest, TheSameFrameAgainKeepsTheVersion) {
  auto source = support::patternBitmap(20, 16);
  auto subject = make<BitmapData>(kSide, kSide, true, 0u);
  const Rectangle all(0, 0, kSide, kSide), whole(0, 0, 20, 16);
  const Matrix scaled(1.5, 0, 0, 1.25, 30, 30);
  auto frame = [&] {
    subject->fillRect(all, kBack);
    subject->copyPixels(source, whole, Point(2, 3), nullptr, nullptr, true);
    subject->draw(source, &scaled);
    return subject->textureVersion();
  };
  frame();
  const uint32_t version = frame();
  EXPECT_EQ(frame(), version);
  source->setPixel32(0, 0, 0xFF102030u);
  EXPECT_NE(frame(), version);
}

// Under a translucent overlay across it, an icon that fades (or moves) changes the bitmap only
// about where the icon was and is: not the overlay's whole area.
TEST(BitmapDataRedrawTest, UnderAnOverlayAChangedDrawChangesOnlyAboutWhereItWasAndIs) {
  struct Change {
    const char* name;
    double x, y;
    bool fade;
  };
  const Change changes[] = {{"faded", 10, 40, true}, {"moved", 14, 43, false}};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::vector<Bitmap> sources = sourcesForTests();
    auto subject = make<BitmapData>(kSide, kSide, true, 0u);
    auto frame = [&](const Op& icon) {
      subject->fillRect(Rectangle(0, 0, kSide, kSide), kBack);
      for (const Op& op : {Op{Op::Merge, 0, 4, 4}, Op{Op::Merge, 4, 0, 0}, icon, Op{Op::Scaled, 2, 30, 40}})
        apply(op, *subject, sources);
      return subject->textureVersion();
    };
    const Op icon{Op::Scaled, 2, 10, 40};
    frame(icon);
    const uint32_t before = frame(icon);
    std::vector<render::PixelClip> changed;
    subject->changesSince(before, changed);  // starts the journal
    const uint32_t after = frame({change.fade ? Op::Faded : Op::Scaled, 2, change.x, change.y});
    ASSERT_NE(after, before);
    ASSERT_TRUE(subject->changesSince(before, changed));
    // The icon (12 × 10 scaled by 1.5 × 1.25) where it was and is, with the draw's pixel of reach.
    const render::PixelClip reach{9, 39, int32_t(change.x) + 20, int32_t(change.y) + 15};
    for (const render::PixelClip& area : changed)
      EXPECT_TRUE(area.intersect(reach) == area) << area.left << "," << area.top << " " << area.right << ","
                                                 << area.bottom;
  }
}

} // namespace
