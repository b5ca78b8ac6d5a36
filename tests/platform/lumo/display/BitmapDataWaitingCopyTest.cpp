// An exact copy onto a transparent black bitmap (a sprite's frame pixels, painted out of its sheet)
// waits until something needs its pixels, and blended copies out of the bitmap read the sheet
// instead. Whatever comes between, the pixels must be those of a bitmap whose copies were made at
// once: each sequence runs twice, once read after every step (which makes a waiting copy), once
// read only at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumo/display/BitmapData.h"
#include "lumo/geom/Matrix.h"
#include "lumo/geom/Point.h"
#include "lumo/geom/Rectangle.h"
#include "platform/support/ComparisonScenes.h"
#include "platform/support/RenderScenes.h"
#include "runtime/Make.h"

namespace {

using lumo::display::BitmapData;
using lumo::geom::Matrix;
using lumo::geom::Point;
using lumo::geom::Rectangle;
using runtime::make;
using support::pixelsOf;
using Bitmap = std::shared_ptr<BitmapData>;

constexpr int32_t kFrame = 12;

struct Step {
  enum Kind {
    Paint,        // the frame pixels cleared whole, then frame `n` of the sheet copied in at (x, y)
    CopyOver,     // frame `n` copied in at (x, y) without clearing first
    BlendOut,     // a blended copy of the frame pixels into the camera at (x, y)
    ScaledOut,    // a scaled draw of them into the camera
    DrawInto,     // a scaled draw of the sheet into the frame pixels
    NextFrame,    // the camera filled whole with its background, as every frame
    WriteFrame,   // a pixel of the frame pixels written
    FillFrame,    // the frame pixels filled whole with a colour
    ChangeSheet,  // a pixel of the sheet written
    ClearSheet,   // the sheet filled whole
    DisposeSheet,
    DisposeFrame,
  } kind;
  int n = 0;
  double x = 0, y = 0;
};

// The frame pixels and the camera they are drawn into, over a sheet shared by both runs.
struct Pair {
  Bitmap frame = make<BitmapData>(kFrame, kFrame, true, 0u);
  Bitmap camera = make<BitmapData>(40, 30, false, 0xFF304050u);

  void apply(const Step& step, const Bitmap& sheet) {
    const Rectangle region(step.n * 10 % (sheet->get_width() - kFrame), step.n * 7 % (sheet->get_height() - kFrame),
                           kFrame, kFrame);
    const Rectangle whole(0, 0, kFrame, kFrame);
    switch (step.kind) {
    case Step::Paint:
      frame->fillRect(whole, 0);
      frame->copyPixels(sheet, region, Point(step.x, step.y));
      break;
    case Step::CopyOver: frame->copyPixels(sheet, region, Point(step.x, step.y)); break;
    case Step::BlendOut: camera->copyPixels(frame, whole, Point(step.x, step.y), nullptr, nullptr, true); break;
    case Step::ScaledOut: {
      const Matrix m(1.5, 0, 0, 1.25, step.x, step.y);
      camera->draw(frame, &m);
      break;
    }
    case Step::DrawInto: {
      const Matrix m(0.5, 0, 0, 0.75, step.x, step.y);
      frame->draw(sheet, &m);
      break;
    }
    case Step::NextFrame: camera->fillRect(Rectangle(0, 0, 40, 30), 0xFF304050u); break;
    case Step::WriteFrame: frame->setPixel32(int32_t(step.x), int32_t(step.y), 0x80FF0000u); break;
    case Step::FillFrame: frame->fillRect(whole, 0x4000FF00u); break;
    case Step::DisposeFrame: frame->dispose(); break;
    default: break;
    }
  }
};

void changeShared(const Step& step, const Bitmap& sheet) {
  switch (step.kind) {
  case Step::ChangeSheet: sheet->setPixel32(int32_t(step.x), int32_t(step.y), 0xFF0000FFu); break;
  case Step::ClearSheet: sheet->fillRect(Rectangle(0, 0, sheet->get_width(), sheet->get_height()), 0); break;
  case Step::DisposeSheet: sheet->dispose(); break;
  default: break;
  }
}

TEST(BitmapDataWaitingCopy, PixelsEqualThoseOfCopiesMadeAtOnce) {
  using S = Step;
  const std::vector<S> animation = {{S::Paint, 1}, {S::BlendOut, 0, 3, 4}, {S::NextFrame}, {S::BlendOut, 0, 3, 4},
                                    {S::NextFrame}, {S::Paint, 2},         {S::BlendOut, 0, 3, 4}};
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"an animation drawn into a camera", animation},
      {"the next frame copied elsewhere in the frame pixels",
       {{S::Paint, 1, 0, 0}, {S::BlendOut, 0, 5, 5}, {S::NextFrame}, {S::Paint, 2, 3, 2}, {S::BlendOut, 0, 5, 5}}},
      {"a frame cut by the frame pixels' edge", {{S::Paint, 3, 6, -4}, {S::BlendOut, 0, 30, 20}, {S::Paint, 4, -5, 7}}},
      {"copied over without clearing", {{S::Paint, 1}, {S::CopyOver, 2, 4, 4}, {S::BlendOut, 0, 2, 2}}},
      {"drawn scaled", {{S::Paint, 1}, {S::ScaledOut, 0, 2, 3}, {S::BlendOut, 0, 20, 10}}},
      {"drawn into after a scaled draw made their premultiplied copy",
       {{S::Paint, 1}, {S::ScaledOut, 0, 2, 3}, {S::Paint, 2}, {S::DrawInto, 0, -8, -5}, {S::BlendOut, 0, 1, 1}}},
      {"the frame pixels written", {{S::Paint, 1}, {S::WriteFrame, 0, 5, 6}, {S::BlendOut, 0, 1, 1}}},
      {"the frame pixels filled", {{S::Paint, 1}, {S::FillFrame}, {S::BlendOut, 0, 1, 1}, {S::Paint, 2}}},
      {"the sheet written", {{S::Paint, 1}, {S::ChangeSheet, 0, 13, 9}, {S::BlendOut, 0, 1, 1}, {S::Paint, 1}}},
      {"the sheet cleared", {{S::Paint, 2}, {S::ClearSheet}, {S::BlendOut, 0, 1, 1}}},
      {"the sheet disposed", {{S::Paint, 2}, {S::DisposeSheet}, {S::BlendOut, 0, 1, 1}, {S::Paint, 3}}},
      {"the frame pixels disposed",
       {{S::Paint, 2}, {S::DisposeFrame}, {S::BlendOut, 0, 1, 1}, {S::ChangeSheet, 0, 1, 1}}},
  };
  // Over 16 times a frame's area, the sheet is read straight; the small one premultiplied.
  for (int32_t sheetSide : {64, 40}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sheetSide == 64 ? ", large sheet" : ", small sheet"));
      const Bitmap sheetOfLazy = support::patternBitmap(sheetSide, sheetSide);
      const Bitmap sheetOfEager = sheetOfLazy->clone();
      Pair lazy, eager;
      for (const Step& step : c.steps) {
        lazy.apply(step, sheetOfLazy);
        eager.apply(step, sheetOfEager);
        changeShared(step, sheetOfLazy);
        changeShared(step, sheetOfEager);
        pixelsOf(*eager.frame);
        pixelsOf(*eager.camera);
      }
      EXPECT_EQ(pixelsOf(*lazy.camera), pixelsOf(*eager.camera));
      EXPECT_EQ(pixelsOf(*lazy.frame), pixelsOf(*eager.frame));
      EXPECT_EQ(pixelsOf(*lazy.frame->clone()), pixelsOf(*eager.frame));
    }
  }
}

// The frame pixels hold their sheet while a copy waits: the sheet's owner letting go of it, or
// its premultiplied copy made, changes nothing they read.
TEST(BitmapDataWaitingCopy, ACopyWaitingForAReleasedSheetStillReadsIt) {
  Bitmap sheet = support::patternBitmap(64, 64);
  const Bitmap expected = make<BitmapData>(kFrame, kFrame, true, 0u);
  expected->copyPixels(sheet, Rectangle(20, 8, kFrame, kFrame), Point(0, 0));
  pixelsOf(*expected);
  const Bitmap frame = make<BitmapData>(kFrame, kFrame, true, 0u);
  frame->copyPixels(sheet, Rectangle(20, 8, kFrame, kFrame), Point(0, 0));
  const Bitmap viaFrame = make<BitmapData>(20, 20, true, 0u), viaExpected = make<BitmapData>(20, 20, true, 0u);
  sheet->premultipliedTexels();
  sheet.reset();
  viaFrame->copyPixels(frame, Rectangle(0, 0, kFrame, kFrame), Point(3, 3), nullptr, nullptr, true);
  viaExpected->copyPixels(expected, Rectangle(0, 0, kFrame, kFrame), Point(3, 3), nullptr, nullptr, true);
  EXPECT_EQ(pixelsOf(*viaFrame), pixelsOf(*viaExpected));
  EXPECT_EQ(pixelsOf(*frame), pixelsOf(*expected));
}

} // namespace
