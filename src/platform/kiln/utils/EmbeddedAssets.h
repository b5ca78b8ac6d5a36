#pragma once
// The engine's own pictures and sounds as assets: an asset library, registered under
// "embedded", whose entries are built by classes that decode the embedded
// resource table. Game manifests may name the same classes.
#include <memory>

#include "kiln/utils/AssetLibrary.h"

namespace kiln::utils {

class EmbeddedAssets {
public:
  static constexpr const char* LIBRARY_NAME = "embedded";

  // Registers the classes and the library once; the same library afterwards.
  static std::shared_ptr<AssetLibrary> library();
};

} // namespace kiln::utils
