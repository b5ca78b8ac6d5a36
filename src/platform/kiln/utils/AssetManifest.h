#pragma once
// The JSON list of a library's assets (docs/ASSETS.md):
//   {"name": "default", "assets": [{"id": ..., "path": ..., "type": ..., "preload": ..., "className": ...}]}
// Paths are relative to the library's root, the folder above the manifest's
// own folder; absolute paths and ".." are refused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Resource.h"

namespace kiln::utils {

struct AssetEntry {
  std::string id;
  std::string type;       // IMAGE, SOUND, MUSIC, FONT, TEXT or BINARY
  std::string path;       // under the root; "" when a class builds the asset
  std::string className;  // a registered class built with no arguments; "" for a plain file
  bool preload = false;
};

class AssetManifest : public runtime::Object {
  friend runtime::Access;

protected:
  AssetManifest() = default;

public:
  std::string name;
  std::string manifestPath;  // the file it was read from
  std::string rootPath;      // the folder the paths are relative to, ending in "/"
  std::vector<AssetEntry> assets;

  // Reads and checks a manifest file; null and a message naming the file on failure.
  static std::shared_ptr<AssetManifest> fromFile(const std::string& path, std::string& error);
  // Checks manifest text read from manifestPath; null and a message on failure.
  static std::shared_ptr<AssetManifest> parse(const std::string& text, const std::string& manifestPath,
                                              std::string& error);
  // True for the asset types a manifest may name.
  static bool isKnownType(const std::string& type);
  // The largest file an asset of the type may be read from, far above any we ship; a manifest
  // counts as TEXT.
  static uintmax_t maxFileBytes(const std::string& type);
};

// Reads a whole regular file (links followed) of at most maxBytes; false and why ("file not
// found", "is not a regular file", ...) otherwise.
bool readWholeFile(const std::string& path, uintmax_t maxBytes, std::string& bytes, std::string& reason);
bool readWholeFile(const std::string& path, uintmax_t maxBytes, runtime::Bytes& bytes, std::string& reason);

} // namespace kiln::utils
