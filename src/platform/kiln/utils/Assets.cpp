/*
 * Keeps two process-wide maps keyed by library name, one of manifest paths and one of loaded
 * libraries. loadLibrary goes from the first to the second: it looks up the path, reads the
 * manifest, builds the library and registers it. A later getLibrary then finds it without reading
 * the manifest again.
 */
#include "kiln/utils/Assets.h"

#include "kiln/system/System.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"

namespace kiln::utils {

namespace {
std::map<std::string, std::shared_ptr<AssetLibrary>>& libraries() {
  static std::map<std::string, std::shared_ptr<AssetLibrary>> registered;
  return registered;
}
} // namespace

std::map<std::string, std::string>& Assets::libraryPaths() {
  static std::map<std::string, std::string> paths;
  return paths;
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
  auto at = libraries().find(name);
  return at == libraries().end() ? nullptr : at->second;
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
  if (library) libraries()[name] = std::move(library);
  else libraries().erase(name);
}

// A name already registered is read again and its entry replaced; a caller content with the loaded
// one asks getLibrary first, as Preloader does.
std::shared_ptr<AssetLibrary> Assets::loadLibrary(const std::string& name) {
  auto path = libraryPaths().find(name);
  if (path == libraryPaths().end())
    throw runtime::Exception(runtime::Dyn("Cannot load the asset library \"" + name + "\": no manifest path is set for it"));
  std::string error;
  auto manifest = AssetManifest::fromFile(resolvePath(path->second), error);
  if (!manifest) throw runtime::Exception(runtime::Dyn(error));
  auto library = runtime::make<AssetLibrary>(manifest);
  registerLibrary(name, library);
  return library;
}

std::string Assets::resolvePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  // Joined without a separator, so applicationDirectory has to end with one.
  return system::System::applicationDirectory() + path;
}

} // namespace kiln::utils
