#pragma once
// The game's files as the game reads them: the resource table, the asset set-up and the library
// "default" from the manifest that the build puts beside the test program. Loaded once per run.
#include <memory>

#include "game/ManifestResources.h"
#include "kiln/utils/Assets.h"
#include "resources/EmbeddedResources.h"

namespace game_test {

inline std::shared_ptr<kiln::utils::AssetLibrary> gameFiles() {
  static const std::shared_ptr<kiln::utils::AssetLibrary> library = [] {
    resources::registerEmbeddedResources();
    game::ManifestResources::init(nullptr);
    return kiln::utils::Assets::loadLibrary("default");
  }();
  kiln::utils::Assets::registerLibrary("default", library);
  return library;
}

} // namespace game_test
