/*
 * Checks the bitmap and data classes that are bound to entries of the embedded resources. Each
 * test builds instances through runtime::make with a size or length that does not fit the entry,
 * then expects the stored values to win. The suite registers the resources once, before its first
 * test constructs anything. A name without an entry and an entry that is no picture both end in an
 * empty bitmap and one warning line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvexa/system/EmbeddedGraphics.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"
#include "support/WarningRecorder.h"

namespace {

using namespace corvexa::system;

struct EmbeddedGraphics : testing::Test {
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }
};

template <class T>
void expectSizeWhateverIsAsked(int32_t width, int32_t height) {
  // Zero, one, a mismatched pair and a negative width cover the arguments a size-driven
  // constructor would react to.
  for (auto [askedWidth, askedHeight] : {std::pair{0, 0}, {1, 1}, {500, 7}, {-3, 64}}) {
    auto bitmap = runtime::make<T>(askedWidth, askedHeight);
    EXPECT_EQ(bitmap->get_width(), width) << T::resourceName << " asked " << askedWidth;
    EXPECT_EQ(bitmap->get_height(), height) << T::resourceName << " asked " << askedHeight;
    EXPECT_TRUE(bitmap->get_transparent());
  }
}

TEST_F(EmbeddedGraphics, EachBitmapHasItsStoredSizeWhateverSizeIsAsked) {
  expectSizeWhateverIsAsked<GraphicLogo>(100, 100);
  expectSizeWhateverIsAsked<GraphicLogoLight>(64, 64);
  expectSizeWhateverIsAsked<GraphicLogoCorners>(64, 64);
  expectSizeWhateverIsAsked<GraphicVirtualInput>(399, 183);
}

TEST_F(EmbeddedGraphics, TwoInstancesShareNoPixels) {
  auto first = runtime::make<GraphicLogoLight>(0, 0);
  auto second = runtime::make<GraphicLogoLight>(0, 0);
  // Pixels read as alpha, red, green, blue from the top byte down, so the shift by 24 leaves alpha
  // and the mask leaves the colour.
  const uint32_t centre = first->getPixel32(32, 32);
  EXPECT_EQ(centre >> 24, 0xFFu);
  EXPECT_EQ(centre & 0xFFFFFFu, 0x006EA1u);
  first->setPixel32(32, 32, 0xFF123456u);
  // The write to the first bitmap must not show here, or every later instance would start from
  // altered pixels.
  EXPECT_EQ(second->getPixel32(32, 32), centre);
  EXPECT_NE(first->_pixels(), second->_pixels());
}

TEST_F(EmbeddedGraphics, VirtualInputDataHoldsTheFrameListWhateverLengthIsAsked) {
  auto data = runtime::make<VirtualInputData>(5u);
  ASSERT_EQ(data->get_length(), 206u);
  EXPECT_EQ(data->position, 0u);
  const std::string text(data->_bytes().begin(), data->_bytes().end());
  // Cutting just after the first line break compares the first line only, break included.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "base = 266 46 84 84\n");
}

// A class over a name no entry carries.
class GraphicNowhere : public EmbeddedBitmapOf<GraphicNowhere> {
public:
  static inline std::string resourceName = "__ASSET__:bitmap_corvexa_system_GraphicNowhere";
};
// A class over an entry that holds no picture.
class GraphicNotAPicture : public EmbeddedBitmapOf<GraphicNotAPicture> {
public:
  static inline std::string resourceName = "__ASSET__:file_corvexa_system_VirtualInputData";
};

TEST_F(EmbeddedGraphics, AnUnknownNameOrAnEntryThatIsNoPictureGivesAnEmptyBitmapAndAWarning) {
  testsupport::WarningRecorder warnings;
  auto missing = runtime::make<GraphicNowhere>(64, 64);
  auto broken = runtime::make<GraphicNotAPicture>(64, 64);
  EXPECT_EQ(missing->get_width(), 0);
  EXPECT_EQ(missing->get_height(), 0);
  EXPECT_EQ(broken->get_width(), 0);
  // The recorder keeps both texts in the order of construction, so the missing entry is reported
  // before the broken one.
  EXPECT_EQ(warnings.text(),
            "corvexa: the embedded bitmap \"__ASSET__:bitmap_corvexa_system_GraphicNowhere\" is missing\n"
            "corvexa: the embedded bitmap \"__ASSET__:file_corvexa_system_VirtualInputData\" is no image\n");
}

} // namespace
