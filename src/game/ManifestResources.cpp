/*
 * Fixes the asset root, registers the fonts, then sorts the library "default" into one of two
 * lists. The root comes first because the manifest path and the game font's path are both built
 * from it.
 */
#include "game/ManifestResources.h"

#include "game/GameFonts.h"
#include "kiln/utils/Assets.h"
#include "lumo/text/Font.h"
#include "runtime/ClassRegistry.h"

namespace game {

std::optional<std::vector<std::shared_ptr<kiln::utils::AssetLibrary>>> ManifestResources::preloadLibraries;
std::optional<std::vector<std::string>> ManifestResources::preloadLibraryNames;
std::optional<std::string> ManifestResources::rootPath;

void ManifestResources::init(const runtime::Dyn& config) {
  preloadLibraries.emplace();
  preloadLibraryNames.emplace();
  rootPath.reset();
  if (!config.isNull()) {
    const runtime::Dyn root = config.field("rootPath");
    if (!root.isNull()) rootPath = root.toString();
  }
  // Reached with a null config as well as with a record whose "rootPath" is null.
  if (!rootPath) rootPath = "./";

  // Must precede the loop, which finds the font classes by their registered names.
  registerGameFontClasses();
  for (const char* name : {"__ASSET__LUMO__assets_fonts_checkboxflf_ttf", "__ASSET__LUMO__corvexa_fonts_pocketpixel_ttf",
                           "__ASSET__LUMO__corvexa_fonts_roundsans_ttf"})
    lumo::text::Font::registerFont(runtime::ClassRegistry::find(name));

  // Plain joining: a root needs its own closing slash, as "./" gives "./manifest/default.json".
  kiln::utils::Assets::libraryPaths()["default"] = *rootPath + "manifest/default.json";
  if (auto library = kiln::utils::Assets::getLibrary("default"))
    preloadLibraries->push_back(library);
  else
    preloadLibraryNames->push_back("default");
}

} // namespace game
