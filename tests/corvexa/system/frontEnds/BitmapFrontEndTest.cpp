/*
 * Exercises the graphics cache: how keys are formed, when a request answers with a graphic already
 * held, and which graphics leave on a use count change, a state switch or a game reset. The
 * fixture swaps a fresh cache into the global slot, so entries and the running key number start
 * from nothing in each test. Requests come in as sizes and colours, bitmaps, graphics, asset ids
 * or dynamic values, and end in a lookup or a new entry. Leaving the cache destroys a graphic,
 * which the tests see as a missing key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "lumo/display/BitmapData.h"
#include "lumo/events/Event.h"
#include "lumo/utils/Assets.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Dyn.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::graphics::CvxGraphic;
using corvexa::system::frontEnds::BitmapFrontEnd;
using lumo::display::BitmapData;
using runtime::make;

constexpr const char* kLogo = "corvexa/images/logo/default.png";  // an embedded image asset

// A cache of its own for every test, installed as CvxG::bitmap, which the graphic class reaches.
class BitmapFrontEndTest : public testing::Test {
protected:
  // Runs once ahead of the suite's first test; the lookups of kLogo depend on it.
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }
  BitmapFrontEndTest() {
    // Has to precede the save below, so that saved holds the engine's own cache, which the last
    // test inspects.
    CvxG::initStatics();
    saved = CvxG::bitmap;
    CvxG::bitmap = cache;
  }
  ~BitmapFrontEndTest() override {
    // Emptied while it is still the installed cache, so graphics destroyed here do not meet a
    // different one in CvxG::bitmap.
    cache->reset();
    CvxG::bitmap = saved;
    // A class-wide static that one test switches on; left on, it would make graphics of later
    // tests persistent.
    CvxGraphic::defaultPersist = false;
  }
  std::shared_ptr<BitmapFrontEnd> cache = make<BitmapFrontEnd>();
  std::shared_ptr<BitmapFrontEnd> saved;

  // Opaque green. Each call makes a new object, which matters because the cache compares bitmaps
  // by identity.
  std::shared_ptr<BitmapData> pixels(int32_t size = 2) { return make<BitmapData>(size, size, true, 0xFF00FF00u); }
};

TEST_F(BitmapFrontEndTest, ARectangleIsKeyedBySizeAndSignedColour) {
  auto white = cache->create(1, 1, 0xFFFFFFFFu);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->key, "1x1:-1");
  EXPECT_EQ(cache->get("1x1:-1"), white);
  EXPECT_EQ(cache->create(1, 1, 0xFFFFFFFFu), white);  // the same graphic again
  EXPECT_EQ(white->get_bitmap()->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(white->width, 1);
  // The key shows the ARGB colour as a signed 32-bit number: 0xFF000000 is 4278190080, less
  // 4294967296 gives -16777216. With a zero top byte the number stays positive, as in the next
  // line.
  EXPECT_EQ(cache->create(10, 20, 0xFF000000u)->key, "10x20:-16777216");
  EXPECT_EQ(cache->create(3, 4, 0x00FF0000u)->key, "3x4:16711680");

  // Unique only shapes the key; the counter is shared.
  auto second = cache->create(1, 1, 0xFFFFFFFFu, true);
  // The plain key "1x1:-1" is taken, so the number 1 is put straight behind it with no separator.
  // It is not a colour of -11.
  EXPECT_EQ(second->key, "1x1:-11");
  EXPECT_FALSE(second->unique);
  EXPECT_EQ(cache->_lastUniqueKeyIndex, 1);
  EXPECT_EQ(cache->create(1, 1, 0xFFFFFFFFu, false, std::string("mine"))->key, "mine");
}

TEST_F(BitmapFrontEndTest, UniqueKeysShareOneRunningNumber) {
  EXPECT_EQ(cache->getUniqueKey(), "pixels");  // free: no number used
  EXPECT_EQ(cache->_lastUniqueKeyIndex, 0);
  EXPECT_EQ(cache->add(pixels())->key, "pixels");
  auto second = cache->add(pixels());
  EXPECT_EQ(second->key, "pixels1");
  EXPECT_EQ(cache->add(pixels())->key, "pixels2");
  cache->create(1, 1, 0, false, std::string("ab"));
  // This call draws number 3 although no graphic is added under the key, so the next add gets 4.
  EXPECT_EQ(cache->getUniqueKey(std::string("ab")), "ab3");  // not ab1: the counter is shared
  cache->remove(second);
  // "pixels1" is free again after the removal, but the search goes on from the counter instead of
  // filling the gap.
  EXPECT_EQ(cache->add(pixels())->key, "pixels4");  // a number once handed out is not reused
  EXPECT_EQ(cache->_lastUniqueKeyIndex, 4);
}

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersTheUserKey) {
  EXPECT_EQ(cache->generateKey(std::string("sys"), std::string("user")), "user");
  EXPECT_EQ(cache->generateKey(std::string("sys"), std::nullopt), "sys");
  EXPECT_EQ(cache->generateKey(std::string("sys"), std::string("")), "");  // empty is not absent
  EXPECT_EQ(cache->generateKey(std::nullopt, std::nullopt), "pixels");
  cache->create(1, 1, 0, false, std::string("sys"));
  // The number is 1 because none of the calls above had to draw one: their keys were free or were
  // given back as they stood.
  EXPECT_EQ(cache->generateKey(std::string("sys"), std::nullopt, true), "sys1");
}

TEST_F(BitmapFrontEndTest, TheSameBitmapGivesTheSameGraphicUnlessUnique) {
  auto bitmap = pixels();
  auto graphic = cache->add(bitmap);
  EXPECT_EQ(cache->add(bitmap), graphic);
  EXPECT_EQ(cache->findKeyForBitmap(bitmap), graphic->key);
  EXPECT_EQ(cache->findKeyForBitmap(pixels()), std::nullopt);  // equal pixels, other object

  graphic->assetsKey = "from/somewhere.png";
  auto copy = cache->add(bitmap, true);
  EXPECT_NE(copy, graphic);
  EXPECT_NE(copy->get_bitmap(), bitmap);
  EXPECT_EQ(copy->key, "pixels1");
  EXPECT_TRUE(copy->unique);
  EXPECT_EQ(copy->assetsKey, "from/somewhere.png");

  // An explicit key that is not yet held gives a second graphic, even though the bitmap is already
  // cached under "pixels".
  auto renamed = cache->add(bitmap, false, std::string("other"));
  EXPECT_EQ(renamed->get_bitmap(), bitmap);  // shared, not copied
  EXPECT_EQ(renamed->assetsKey, "from/somewhere.png");
}

TEST_F(BitmapFrontEndTest, AGraphicComesBackItselfUnlessUnique) {
  auto loose = CvxGraphic::createGraphic(pixels(), std::string("ignored"), true, false);
  EXPECT_EQ(loose->key, std::nullopt);  // not cached: no key, not unique
  EXPECT_FALSE(loose->unique);
  // Adding a loose graphic without asking for a unique one hands it back and does not register it,
  // so the cache stays empty.
  EXPECT_EQ(cache->add(loose), loose);
  EXPECT_TRUE(cache->_cache.empty());

  auto cached = cache->create(2, 2, 0xFF112233u);
  cached->assetsKey = "asset";
  auto copy = cache->add(cached, true);
  // 0xFF112233 read as signed is -16777216 + 1122867 = -15654349; the trailing 1 is the running
  // number, needed because the original holds the plain key.
  EXPECT_EQ(copy->key, "2x2:-15654349" + std::string("1"));
  EXPECT_TRUE(copy->unique);
  EXPECT_NE(copy->get_bitmap(), cached->get_bitmap());
  EXPECT_EQ(copy->get_bitmap()->getPixel32(1, 1), 0xFF112233u);
  EXPECT_EQ(copy->assetsKey, "asset");
  EXPECT_EQ(cache->get(*copy->key), copy);
}

TEST_F(BitmapFrontEndTest, AssetIdsLoadPastThePlatformCache) {
  auto logo = cache->add(std::string(kLogo));
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->key, kLogo);
  EXPECT_EQ(logo->assetsKey, kLogo);
  EXPECT_EQ(logo->width, 16);
  EXPECT_EQ(cache->add(std::string(kLogo)), logo);
  EXPECT_FALSE(lumo::utils::Assets::cache().hasBitmapData(kLogo));

  EXPECT_EQ(cache->add(std::string("no/such/image.png")), nullptr);
  // Just the logo is counted: the failed load has left no entry behind.
  EXPECT_EQ(cache->_cache.size(), 1u);
  // A null source is looked up as the asset id "null".
  EXPECT_EQ(cache->add(runtime::Dyn()), nullptr);
  // A graphic stored under this very key makes the lookup visible. The same null source that found
  // nothing before now finds this one.
  auto named = cache->create(1, 1, 0, false, std::string("null"));
  EXPECT_EQ(cache->add(runtime::Dyn()), named);
  EXPECT_EQ(cache->add(std::shared_ptr<CvxGraphic>()), named);
  // A value holding a graphic or a bitmap is taken as what it holds.
  EXPECT_EQ(cache->add(runtime::Dyn(std::static_pointer_cast<runtime::Object>(logo))), logo);
  EXPECT_EQ(cache->add(runtime::Dyn(std::static_pointer_cast<runtime::Object>(logo->get_bitmap()))), logo);
}

TEST_F(BitmapFrontEndTest, ReloadingReadsTheAssetAgain) {
  auto logo = cache->add(std::string(kLogo));
  // Holding the old bitmap keeps it alive, so its address cannot be reused and the pointer
  // comparison after the reload is meaningful.
  auto before = logo->get_bitmap();
  auto plain = cache->create(1, 1, 0xFF000000u);
  auto plainBitmap = plain->get_bitmap();
  auto event = make<lumo::events::Event>(lumo::events::Event::CHANGE);
  cache->onAssetsReload(*event);
  EXPECT_NE(logo->get_bitmap(), before);
  EXPECT_EQ(logo->width, 16);
  EXPECT_EQ(plain->get_bitmap(), plainBitmap);  // no asset source: left alone

  plain->isDumped = true;  // only a write by name does this in the game
  cache->onContext();
  EXPECT_FALSE(plain->isDumped);
  EXPECT_EQ(plain->get_bitmap(), plainBitmap);
}

TEST_F(BitmapFrontEndTest, UseCountsDecideWhoLeaves) {
  // The colours 1 to 5 serve to give five distinct keys, "1x1:1" to "1x1:5".
  auto used = cache->create(1, 1, 1);
  auto persistent = cache->create(1, 1, 2);
  auto unused = cache->create(1, 1, 3);
  auto negative = cache->create(1, 1, 4);
  auto loose = cache->create(1, 1, 5);
  used->set_useCount(2);
  persistent->persist = true;
  persistent->set_useCount(0);  // persistent: stays, with a count of 0
  EXPECT_EQ(cache->get("1x1:2"), persistent);
  // Persist is on just while the count drops to -1, so that the write does not take the graphic
  // out. Switched off again, it leaves a cached graphic with a negative count and no protection.
  negative->persist = true;
  negative->set_useCount(-1);
  negative->persist = false;

  cache->removeIfNoUse(negative);  // only exactly 0 leaves here
  EXPECT_EQ(cache->get("1x1:4"), negative);
  cache->removeIfNoUse(used);
  EXPECT_EQ(cache->get("1x1:1"), used);

  // Writing a count of 0 is what triggers the removal. The graphic named unused never has its
  // count written and so stays until clearCache.
  loose->set_useCount(1);
  loose->set_useCount(0);  // no longer used: out and destroyed at once
  EXPECT_EQ(cache->get("1x1:5"), nullptr);
  EXPECT_EQ(loose->key, std::nullopt);
  EXPECT_EQ(loose->get_useCount(), 0);
  EXPECT_EQ(loose->get_bitmap()->get_width(), 0);  // disposed, still referenced

  cache->clearCache();  // a state switch
  EXPECT_EQ(cache->get("1x1:1"), used);
  EXPECT_EQ(cache->get("1x1:2"), persistent);
  EXPECT_EQ(cache->get("1x1:3"), nullptr);
  EXPECT_EQ(cache->get("1x1:4"), nullptr);  // below 0 goes too
  EXPECT_EQ(unused->key, std::nullopt);

  // Neither a count of 2 nor persist protects a graphic from this.
  cache->reset();  // a game reset
  EXPECT_TRUE(cache->_cache.empty());
  EXPECT_EQ(used->key, std::nullopt);
  EXPECT_EQ(persistent->key, std::nullopt);
}

TEST_F(BitmapFrontEndTest, RemoveDestroysEvenAGraphicInUse) {
  auto graphic = cache->create(1, 1, 7);
  graphic->set_useCount(5);
  // The platform cache gets an entry under the same key, to show that remove clears the key in
  // both places.
  lumo::utils::Assets::cache().setBitmapData("1x1:7", pixels());
  cache->remove(graphic);
  EXPECT_EQ(cache->get("1x1:7"), nullptr);
  EXPECT_FALSE(lumo::utils::Assets::cache().hasBitmapData("1x1:7"));
  EXPECT_EQ(graphic->key, std::nullopt);
  // The first removal has taken the key away, so this call must cope with a graphic that has none.
  cache->remove(graphic);  // again: harmless
  cache->remove(nullptr);
  cache->removeIfNoUse(nullptr);
}

TEST_F(BitmapFrontEndTest, PersistDefaultsToTheClassWideChoice) {
  CvxGraphic::defaultPersist = true;
  auto graphic = cache->create(1, 1, 8);
  EXPECT_TRUE(graphic->persist);
  // The class-wide default is still true here; the explicit constructor argument wins over it.
  auto chosen = make<CvxGraphic>(std::nullopt, pixels(), false);
  EXPECT_FALSE(chosen->persist);
}

TEST_F(BitmapFrontEndTest, TheEngineHoldsOneCache) {
  EXPECT_NE(saved, nullptr);
  // Holds as long as no test in the same process draws a unique number from the engine's own
  // cache.
  EXPECT_EQ(saved->_lastUniqueKeyIndex, 0);
}

} // namespace
