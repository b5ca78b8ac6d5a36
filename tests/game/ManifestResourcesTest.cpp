/*
 * Checks where the game's resource set-up looks for the manifest of the "default" library, whether
 * it queues that library or hands it over, and which font files the registered font classes load.
 * Each test passes init a config, or null, and then reads what the call left in static state: the
 * library paths in Assets, the preload lists, or the root that the fonts' paths start with. That
 * state outlives a test, so the fixture resets it afterwards.
 */
#include "game/ManifestResources.h"

#include <gtest/gtest.h>

#include "game/GameFonts.h"
#include "kiln/utils/Assets.h"
#include "resources/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using game::ManifestResources;
using kiln::utils::Assets;
using runtime::Dyn;

class ManifestResourcesTest : public testing::Test {
protected:
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }
  // The library is cleared before init runs: while one is registered, init puts it into
  // preloadLibraries, and the next test would find it there.
  ~ManifestResourcesTest() override {
    Assets::registerLibrary("default", nullptr);
    ManifestResources::init(nullptr);
  }
  // A null root still makes a record that has the field, which is a different case from a record
  // without it.
  static Dyn config(Dyn root) {
    Dyn record = Dyn::record();
    record.setField("rootPath", root);
    return record;
  }
};

TEST_F(ManifestResourcesTest, TheManifestLiesUnderTheRootPath) {
  // The last three rows, with no field, a null field and no record at all, must all fall back to
  // "./".
  const struct {
    Dyn config;
    const char* path;
  } cases[] = {
      {config("dir/"), "dir/manifest/default.json"},
      {config("dir"), "dirmanifest/default.json"},  // joined as it stands
      {Dyn::record(), "./manifest/default.json"},
      {config(nullptr), "./manifest/default.json"},
      {nullptr, "./manifest/default.json"},
  };
  for (const auto& c : cases) {
    ManifestResources::init(c.config);
    EXPECT_EQ(Assets::libraryPaths()["default"], c.path) << c.config.toString();
  }
}

TEST_F(ManifestResourcesTest, TheDefaultLibraryIsQueuedByNameOnceOrHandedOver) {
  ManifestResources::init(nullptr);
  EXPECT_EQ(*ManifestResources::preloadLibraryNames, std::vector<std::string>{"default"});
  EXPECT_TRUE(ManifestResources::preloadLibraries->empty());

  // An empty library is enough here, since only its being registered counts. The second init must
  // also drop the name queued by the first.
  auto library = runtime::make<kiln::utils::AssetLibrary>(runtime::make<kiln::utils::AssetManifest>());
  Assets::registerLibrary("default", library);
  ManifestResources::init(nullptr);
  EXPECT_TRUE(ManifestResources::preloadLibraryNames->empty());
  ASSERT_EQ(ManifestResources::preloadLibraries->size(), 1u);
  EXPECT_EQ(ManifestResources::preloadLibraries->front(), library);
}

TEST_F(ManifestResourcesTest, BothGameFontClassesReadTheFontBelowTheRoot) {
  // An absolute root, this program's folder, where the build puts the game's files.
  const std::string root = Assets::resolvePath("./");
  // The root has to be set before the fonts are created, because their paths are expected to begin
  // with it.
  ManifestResources::init(config(root));
  auto kiln = runtime::ClassRegistry::find("__ASSET__assets_fonts_checkboxflf_ttf")->createAs<kiln::text::Font>();
  auto lumo = runtime::ClassRegistry::find("__ASSET__LUMO__assets_fonts_checkboxflf_ttf")->createAs<game::CheckboxFont>();
  ASSERT_TRUE(kiln && lumo);
  const std::string expected = root + "assets/fonts/CheckboxFLF.ttf";
  EXPECT_EQ(kiln->_fontPath, expected);
  EXPECT_EQ(lumo->fontPath(), expected);
  EXPECT_EQ(kiln->name, "CheckboxFLF");
  EXPECT_EQ(lumo->get_fontName(), "CheckboxFLF");
  EXPECT_TRUE(kiln->_face());
  EXPECT_TRUE(lumo->_face());
}

TEST_F(ManifestResourcesTest, TheEngineFontsAreNamedByTheirData) {
  ManifestResources::init(nullptr);
  for (const char* name : {"__ASSET__corvexa_fonts_pocketpixel_ttf", "__ASSET__corvexa_fonts_roundsans_ttf"}) {
    auto font = runtime::ClassRegistry::find(name)->createAs<kiln::text::Font>();
    ASSERT_TRUE(font) << name;
    EXPECT_TRUE(font->_face()) << name;
    EXPECT_FALSE(font->name.empty()) << name;
    EXPECT_GT(font->numGlyphs, 0) << name;
  }
}

} // namespace
