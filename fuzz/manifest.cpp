// The asset manifest reader on any text: a manifest whose paths stay under the root, or the one
// documented message naming the file as a player would type it, carried as text from outside.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kiln/utils/AssetManifest.h"
#include "runtime/CarriedText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string path = "game/./manifest/default.json";  // the message shows it without "./"
  std::string error;
  const auto manifest = kiln::utils::AssetManifest::parse(text, path, error);
  if (!manifest) {
    const std::string named = "Invalid asset manifest \"" + runtime::carried("game/manifest/default.json") + "\": ";
    if (error.rfind(named, 0) != 0) std::abort();
    return 0;
  }
  for (const auto& asset : manifest->assets) {
    if (!asset.path.empty() && (asset.path[0] == '/' || asset.path[0] == '\\')) std::abort();
    std::string part;
    for (char c : asset.path + "/") {
      if (c != '/' && c != '\\') {
        part += c;
      } else {
        if (part == "..") std::abort();  // would climb out of the root
        part.clear();
      }
    }
  }
  return 0;
}
