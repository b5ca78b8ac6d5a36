#pragma once
// The game's asset set-up, run first thing at start: registers the fonts that texts ask for by
// name, points the library "default" at its manifest and says what the preloader must load.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kiln/utils/AssetLibrary.h"
#include "runtime/Dyn.h"

namespace game {

class ManifestResources {
public:
  ManifestResources() = delete;

  // Libraries registered already, handed to the preloader as they are; and names it must load first.
  static std::optional<std::vector<std::shared_ptr<kiln::utils::AssetLibrary>>> preloadLibraries;
  static std::optional<std::vector<std::string>> preloadLibraryNames;
  // The folder the manifest path is formed against; none before init.
  static std::optional<std::string> rootPath;

  // config: null, or a record whose field "rootPath" replaces the root "./".
  static void init(const runtime::Dyn& config);
};

} // namespace game
