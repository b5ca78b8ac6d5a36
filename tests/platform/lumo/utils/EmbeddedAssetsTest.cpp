/*
 * Checks that the engine's embedded pictures are found and decoded when no game library is
 * registered. The resources are registered once for the whole suite, and the shared bitmap cache
 * is emptied after each test.
 */
#include <gtest/gtest.h>

#include "kiln/utils/Assets.h"
#include "lumo/display/BitmapData.h"
#include "lumo/utils/Assets.h"
#include "resources/EmbeddedResources.h"

namespace {

using lumo::utils::Assets;

// No game library is loaded here: the engine's own pictures must still be found.
class EmbeddedAssets : public testing::Test {
protected:
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }
  // A fatal failure here keeps the test body from running, so a library left by another test
  // cannot make the lookups pass by accident.
  void SetUp() override { ASSERT_EQ(kiln::utils::Assets::getLibrary("default"), nullptr); }
  void TearDown() override { Assets::cache().clear(); }
};

TEST_F(EmbeddedAssets, TheDefaultSpriteImageIsFoundWithoutAGameManifest) {
  EXPECT_TRUE(Assets::exists("corvexa/images/logo/default.png"));
  EXPECT_TRUE(Assets::exists("corvexa/images/logo/default.png", "IMAGE"));
  EXPECT_FALSE(Assets::exists("corvexa/images/logo/default.png", "SOUND"));
  EXPECT_FALSE(Assets::exists("no/such/asset.png"));

  auto first = Assets::getBitmapData("corvexa/images/logo/default.png", false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_width(), 16);
  EXPECT_EQ(first->get_height(), 16);
  // The first bitmap is still held, so a different pointer means a second one was made.
  EXPECT_NE(Assets::getBitmapData("corvexa/images/logo/default.png", false), first);
  EXPECT_FALSE(Assets::cache().hasBitmapData("corvexa/images/logo/default.png"));
  EXPECT_EQ(Assets::getBitmapData("no/such/asset.png", false), nullptr);
}

} // namespace
