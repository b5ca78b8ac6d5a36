/*
 * Checks how bitmaps, fonts and asset types are looked up by id, against real files and a manifest
 * that the fixture writes for each test. The fixture loads them as the "default" library beside
 * the engine's embedded resources. It takes the library, its path and the bitmap cache away again,
 * because they are static and shared between tests. The last test sets up its own library, to
 * follow a preloaded picture from the decoding thread to the first request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "kiln/utils/AssetLibrary.h"
#include "kiln/utils/Assets.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/DecodedBitmaps.h"
#include "lumo/utils/Assets.h"
#include "lumo/text/Font.h"
#include "platform/kiln/utils/AssetFolder.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Resource.h"
#include "support/WarningRecorder.h"

namespace {

using lumo::utils::Assets;
using lumo::utils::AssetType;

class LumoAssets : public testing::Test {
protected:
  void SetUp() override {
    folder.writePng("assets/images/ozmi.png", 3, 2, 0x11223380);
    // The broken files are listed in the manifest too, so a request finds the asset and fails only
    // when its contents are read.
    folder.write("assets/images/bad.png", "not a picture");
    folder.write("assets/music/bgm.ogg", "ogg");
    resources::registerEmbeddedResources();
    // A real font is copied out of the embedded resources, which must be registered first.
    auto font = runtime::Resource::getBytes("KILN_font___ASSET__corvexa_fonts_roundsans_ttf");
    folder.write("assets/fonts/round.ttf", std::string(font->begin(), font->end()));
    folder.write("assets/fonts/bad.ttf", "not a font");
    folder.writeManifest(R"({"assets": [
        {"id": "assets/images/ozmi.png", "path": "assets/images/ozmi.png", "type": "IMAGE", "preload": true},
        {"id": "assets/images/bad.png", "path": "assets/images/bad.png", "type": "IMAGE"},
        {"id": "assets/music/bgm.ogg", "path": "assets/music/bgm.ogg", "type": "MUSIC"},
        {"id": "assets/fonts/round.ttf", "path": "assets/fonts/round.ttf", "type": "FONT"},
        {"id": "assets/fonts/bad.ttf", "path": "assets/fonts/bad.ttf", "type": "FONT"}]})");
    // The path has to be known before the library is loaded by its name.
    kiln::utils::Assets::libraryPaths()["default"] = folder.manifestPath();
    kiln::utils::Assets::loadLibrary("default");
  }
  void TearDown() override {
    // The EmbeddedAssets tests insist that no "default" library is registered, so this one must
    // not stay behind.
    kiln::utils::Assets::registerLibrary("default", nullptr);
    kiln::utils::Assets::libraryPaths().erase("default");
    Assets::cache().clear();
  }
  testing_assets::AssetFolder folder;
};

TEST_F(LumoAssets, ExistsTellsTypesApart) {
  EXPECT_TRUE(Assets::exists("assets/images/ozmi.png"));
  EXPECT_TRUE(Assets::exists("assets/images/ozmi.png", AssetType::IMAGE));
  // A type has to match exactly: MUSIC does not pass for SOUND, nor SOUND for MUSIC further down.
  EXPECT_FALSE(Assets::exists("assets/music/bgm.ogg", AssetType::SOUND));
  EXPECT_TRUE(Assets::exists("assets/music/bgm.ogg", AssetType::MUSIC));
  EXPECT_TRUE(Assets::exists("corvexa/sounds/beep.ogg", AssetType::SOUND));  // the engine's embedded beep
  EXPECT_FALSE(Assets::exists("corvexa/sounds/beep.ogg", AssetType::MUSIC));
}

TEST_F(LumoAssets, BitmapsAreSharedThroughTheCacheOrFreshWithoutIt) {
  auto bitmap = Assets::getBitmapData("assets/images/ozmi.png");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->get_width(), 3);
  EXPECT_EQ(bitmap->get_height(), 2);
  EXPECT_EQ(bitmap->getPixel32(2, 1), 0x80112233u);  // RGBA 11 22 33 80 as straight ARGB
  EXPECT_EQ(Assets::getBitmapData("assets/images/ozmi.png"), bitmap);

  auto fresh = Assets::getBitmapData("assets/images/ozmi.png", false);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, bitmap);
  // The earlier bitmap is still held, so its address cannot be reused and a different pointer
  // proves a new object.
  EXPECT_NE(Assets::getBitmapData("assets/images/ozmi.png", false), fresh);
  fresh->setPixel32(0, 0, 0xFFFFFFFF);  // a fresh bitmap is a copy: the cached one keeps its pixels
  EXPECT_EQ(bitmap->getPixel32(0, 0), 0x80112233u);

  Assets::cache().removeBitmapData("assets/images/ozmi.png");
  Assets::cache().removeBitmapData("1x1:-1");  // absent: silent
  auto again = Assets::getBitmapData("assets/images/ozmi.png");
  EXPECT_NE(again, bitmap);

  // Without the cache nothing is kept either.
  Assets::cache().clear();
  Assets::getBitmapData("assets/images/ozmi.png", false);
  EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/ozmi.png"));
}

// An unknown id gives null in silence. A listed asset with bad contents gives null and one
// warning, which names the id, the file and the reason, and the failure is not cached.
TEST_F(LumoAssets, MissingAndBrokenBitmapsAreNull) {
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(Assets::getBitmapData("assets/images/none.png"), nullptr);
  const std::string quiet = warnings.text();
  EXPECT_EQ(quiet, "");
  warnings.clear();
  EXPECT_EQ(Assets::getBitmapData("assets/images/bad.png"), nullptr);
  const std::string errors = warnings.text();
  // The root is joined to the path directly, so it must end in a separator.
  EXPECT_EQ(errors, "kiln: cannot load the asset \"assets/images/bad.png\" (" + folder.root() +
                        "assets/images/bad.png): not a PNG file\n");
  EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/bad.png"));
}

TEST_F(LumoAssets, ChangeListenersAreKeptAndRemoved) {
  // Kept in a variable because removal is given the same listener that was added.
  lumo::events::Listener listener = [](lumo::events::Event&) {};
  EXPECT_FALSE(Assets::hasEventListener("change"));
  Assets::addEventListener("change", listener);
  EXPECT_TRUE(Assets::hasEventListener("change"));
  Assets::removeEventListener("change", listener);
  EXPECT_FALSE(Assets::hasEventListener("change"));
}

TEST_F(LumoAssets, AFontFileGivesTheFamilyNameOfItsNameTable) {
  auto font = Assets::getFont("assets/fonts/round.ttf");
  ASSERT_TRUE(font);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // allows more after the family name. The file is called round.ttf, so the name cannot come from
  // there.
  EXPECT_EQ(font->get_fontName().rfind("Quicksand", 0), 0u) << font->get_fontName();
  EXPECT_TRUE(font->_face());
  EXPECT_EQ(Assets::getFont("assets/images/ozmi.png"), nullptr);  // no font asset
  // The recorder starts only here, so what it holds comes from the bad font.
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(Assets::getFont("assets/fonts/bad.ttf"), nullptr);
  EXPECT_NE(warnings.text(), "");
}

// A large preloaded picture becomes a bitmap, with its premultiplied copy, on the thread that
// decodes it; the first request takes that bitmap, later ones get fresh bitmaps of the same pixels.
TEST(LumoAssetsWhileDecoding, TheFirstRequestTakesTheBitmapMadeOnTheDecodingThread) {
  testing_assets::AssetFolder folder;
  folder.writeNoisePng("assets/noise.png", 160, 160);
  folder.writeManifest(R"({"assets": [{"id": "noise", "path": "assets/noise.png", "type": "IMAGE", "preload": true}]})");
  kiln::utils::Assets::libraryPaths()["default"] = folder.manifestPath();
  auto library = kiln::utils::Assets::loadLibrary("default");
  // Must be switched on before the preload starts, since the bitmap is made while the picture is
  // decoded.
  lumo::display::prepareBitmapsWhileDecoding(true);
  library->preload("noise");
  while (!library->settlePreloads()) std::this_thread::yield();
  // The preparer is static, so it is taken away once the preloads have settled.
  kiln::utils::AssetLibrary::setImagePreparer(nullptr);

  // Both requests pass by the cache; with it, the second would return the first bitmap again.
  auto first = Assets::getBitmapData("noise", false);
  auto second = Assets::getBitmapData("noise", false);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  // Checked before the premultiplied texels are asked for below, as that may create the missing
  // copy.
  EXPECT_TRUE(first->_holdsPremultipliedCopy());
  EXPECT_FALSE(second->_holdsPremultipliedCopy());  // made when first drawn
  ASSERT_EQ(first->get_width(), 160);
  ASSERT_EQ(second->get_height(), 160);
  EXPECT_TRUE(std::equal(first->_pixels(), first->_pixels() + 160 * 160, second->_pixels()));
  // The copy made on the decoding thread must equal the one the second bitmap makes for itself.
  EXPECT_EQ(first->premultipliedTexels(), second->premultipliedTexels());
  // No fixture cleans up here. The cache needs no clearing, as both requests left it out.
  kiln::utils::Assets::registerLibrary("default", nullptr);
  kiln::utils::Assets::libraryPaths().erase("default");
}

} // namespace
