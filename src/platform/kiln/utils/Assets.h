#pragma once
// The registry of asset libraries: where each named library's manifest lies
// and the libraries loaded so far.
#include <map>
#include <memory>
#include <string>

#include "kiln/utils/AssetLibrary.h"

namespace kiln::utils {

class Assets {
public:
  // Library name -> manifest path; relative paths lie under the executable's folder.
  static std::map<std::string, std::string>& libraryPaths();
  // The registered library of that name, or null.
  static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
  // Registers (or with null forgets) a library under a name.
  static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
  // Reads the named library's manifest at once and registers the library;
  // throws a runtime::Exception naming the manifest when it cannot.
  static std::shared_ptr<AssetLibrary> loadLibrary(const std::string& name);
  // A path as the platform opens it: relative paths are taken from the executable's folder.
  static std::string resolvePath(const std::string& path);
};

} // namespace kiln::utils
