/*
 * Covers two helpers of the debug overlay: the factory for its text fields and the classes for its
 * embedded icons. Text fields get their position, colour, alpha and size from the arguments and
 * fixed settings for the rest, whether the field is new or handed in. Icons take their size from
 * the stored picture and ignore the constructor's arguments. The icon tests register the resources
 * themselves, so each can run alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvexa/system/debug/DebugGraphics.h"
#include "corvexa/system/debug/DebuggerUtil.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"

namespace {

using namespace corvexa::system::debug;
using lumo::text::TextFieldAutoSize;

TEST(DebuggerUtil, TextFieldsAreOneLineUnselectableInTheDebuggerFontWithAlphaFromTheTopByte) {
  // Without arguments the field sits at the origin in opaque white at size 12.
  auto plain = DebuggerUtil::createTextField();
  EXPECT_EQ(plain->get_x(), 0);
  EXPECT_EQ(plain->get_y(), 0);
  auto format = plain->get_defaultTextFormat();
  EXPECT_EQ(format->font, "Roundsans");
  EXPECT_EQ(format->size, 12);
  EXPECT_EQ(format->color, 0xFFFFFFu);
  // Bold and alignment stay unset in the format, which is different from being set to false or
  // left.
  EXPECT_FALSE(format->bold.has_value());
  EXPECT_FALSE(format->align.has_value());
  EXPECT_EQ(plain->get_alpha(), 1);
  EXPECT_FALSE(plain->get_multiline());
  EXPECT_FALSE(plain->get_wordWrap());
  EXPECT_FALSE(plain->get_selectable());
  EXPECT_TRUE(plain->get_embedFonts());
  EXPECT_EQ(plain->get_autoSize(), TextFieldAutoSize::LEFT);

  // One number carries both values: 0x80FF0000 splits into the colour 0xFF0000 and the top byte
  // 0x80, which is 128 of 255, an alpha of about 0.5.
  auto red = DebuggerUtil::createTextField(3, 4, 0x80FF0000, 9);
  EXPECT_EQ(red->get_defaultTextFormat()->color, 0xFF0000u);
  EXPECT_EQ(red->get_defaultTextFormat()->size, 9);
  EXPECT_DOUBLE_EQ(red->get_alpha(), 128 / 255.0);
  EXPECT_EQ(DebuggerUtil::createTextField(0, 0, 0x00FFFFFF)->get_alpha(), 0);  // white, yet invisible
}

TEST(DebuggerUtil, InitTextFieldSetsUpTheFieldItIsGivenAndFixSizeChangesNothing) {
  auto field = runtime::make<lumo::text::TextField>();
  field->set_text("kept");
  // Word wrap is switched on first so that the test can see it overwritten, while the text, which
  // is no part of the setup, survives.
  field->set_wordWrap(true);
  EXPECT_EQ(DebuggerUtil::initTextField(field, 5, 6), field);
  EXPECT_EQ(field->get_text(), "kept");
  EXPECT_FALSE(field->get_wordWrap());
  EXPECT_EQ(field->get_x(), 5);
  auto bitmap = runtime::make<lumo::display::BitmapData>(2, 2);
  // The result is the very same object, not a copy of equal size, and a null bitmap passes through
  // as null.
  EXPECT_EQ(DebuggerUtil::fixSize(bitmap), bitmap);
  EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
}

template <class T>
void expectSize(int32_t width, int32_t height) {
  // Neither 0 nor 100 is the size of an icon below, so a class that obeyed its arguments would
  // fail for at least one of them.
  for (int32_t asked : {0, 100}) {
    auto bitmap = runtime::make<T>(asked, asked);
    EXPECT_EQ(bitmap->get_width(), width) << T::resourceName;
    EXPECT_EQ(bitmap->get_height(), height) << T::resourceName;
    EXPECT_TRUE(bitmap->get_transparent());
  }
}

TEST(DebugGraphics, EveryIconHasItsOwnSizeWhateverSizeIsAsked) {
  resources::registerEmbeddedResources();
  using namespace interaction::tools;
  expectSize<GraphicCloseButton>(8, 8);
  expectSize<GraphicWindowHandle>(10, 10);
  expectSize<GraphicInteractive>(11, 11);
  expectSize<GraphicCursorCross>(11, 11);
  expectSize<GraphicMoverTool>(11, 11);
  expectSize<GraphicTransformTool>(11, 11);
  expectSize<GraphicTransformCursorDefault>(11, 11);
  expectSize<GraphicTransformCursorRotate>(10, 10);
  expectSize<GraphicTransformCursorScaleX>(10, 10);
  expectSize<GraphicTransformCursorScaleY>(10, 10);
  expectSize<GraphicTransformCursorScaleXY>(10, 10);
  expectSize<GraphicEraserTool>(11, 11);
  expectSize<GraphicArrowLeft>(11, 11);
  expectSize<GraphicArrowRight>(11, 11);
  expectSize<GraphicBitmapLog>(11, 11);
  expectSize<GraphicConsole>(11, 11);
  expectSize<GraphicLog>(11, 11);
  expectSize<GraphicStats>(11, 11);
  expectSize<GraphicWatch>(11, 11);
  expectSize<GraphicDrawDebug>(11, 11);
  expectSize<GraphicCorvexa>(12, 12);
  expectSize<stats::GraphicMaximizeButton>(10, 10);
  expectSize<stats::GraphicMinimizeButton>(10, 10);
  // The lookup goes by this string, so it has to match the registered entry to the letter,
  // including the doubled underscore before Transform and Window.
  EXPECT_EQ(GraphicTransformCursorScaleXY::resourceName,
            "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY");
  EXPECT_EQ(GraphicWindowHandle::resourceName, "__ASSET__:bitmap_corvexa_system_debug__Window_GraphicWindowHandle");
}

TEST(DebugGraphics, TwoInstancesAreIndependentBitmaps) {
  resources::registerEmbeddedResources();
  auto first = runtime::make<GraphicCloseButton>(0, 0);
  auto second = runtime::make<GraphicCloseButton>(0, 0);
  const uint32_t corner = second->getPixel32(0, 0);
  // The exclusive or flips every alpha and green bit, so the written value differs from the corner
  // whatever the picture holds there.
  first->setPixel32(0, 0, corner ^ 0xFF00FF00u);
  EXPECT_EQ(second->getPixel32(0, 0), corner);
}

} // namespace
