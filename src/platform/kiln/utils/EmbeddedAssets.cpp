/*
 * Builds the asset library of the engine's own media on first use and hands back the same one
 * afterwards. Two image classes are registered by name, then a manifest made in code names them in
 * its entries, and the library built from it is registered with Assets. An image decodes its bytes
 * from the resource table in init; the sound entries rely on classes registered elsewhere.
 */
#include "kiln/utils/EmbeddedAssets.h"


#include "kiln/graphics/Image.h"
#include "kiln/utils/Assets.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace kiln::utils {

namespace {

// An image decoded from one entry of the resource table when it is built.
template <const char* ResourceName>
class EmbeddedImage : public graphics::Image {
  friend runtime::Access;

protected:
  EmbeddedImage() = default;

public:
  void init() {
    graphics::Image::init();
    auto bytes = runtime::Resource::getBytes(ResourceName);
    // A missing or undecodable resource gives a warning, not an exception, so the image object is
    // still made.
    if (!bytes || !_fromBytes(bytes))
      runtime::warn(runtime::WarningArea::Kiln, std::string("the embedded image \"") + ResourceName + "\" is missing or broken");
  }
};

// Named arrays, because a string literal cannot be a template argument.
constexpr char kDefaultLogo[] = "__ASSET__:image___ASSET__corvexa_images_logo_default_png";
constexpr char kButton[] = "__ASSET__:image___ASSET__corvexa_images_ui_button_png";

AssetEntry classEntry(const char* id, const char* type, const char* className) {
  AssetEntry entry;
  entry.id = id;
  entry.type = type;
  entry.className = className;
  return entry;
}

} // namespace

std::shared_ptr<AssetLibrary> EmbeddedAssets::library() {
  // The initialiser of a static runs once, even when threads call together, and runs again at the
  // next call if it threw.
  static const std::shared_ptr<AssetLibrary> embedded = [] {
    // The name given here must match the className of its manifest entry below.
    runtime::ClassRegistry::addAsset<EmbeddedImage<kDefaultLogo>>("__ASSET__corvexa_images_logo_default_png");
    runtime::ClassRegistry::addAsset<EmbeddedImage<kButton>>("__ASSET__corvexa_images_ui_button_png");
    auto manifest = runtime::make<AssetManifest>();
    manifest->name = LIBRARY_NAME;
    manifest->assets.push_back(
        classEntry("corvexa/images/logo/default.png", "IMAGE", "__ASSET__corvexa_images_logo_default_png"));
    manifest->assets.push_back(
        classEntry("corvexa/images/ui/button.png", "IMAGE", "__ASSET__corvexa_images_ui_button_png"));
    // The sound classes are lumo's (lumo::media::EmbeddedSounds registers them).
    manifest->assets.push_back(
        classEntry("corvexa/sounds/beep.ogg", "SOUND", "__ASSET__corvexa_sounds_beep_ogg"));
    manifest->assets.push_back(
        classEntry("corvexa/sounds/corvexa.ogg", "SOUND", "__ASSET__corvexa_sounds_corvexa_ogg"));
    auto made = runtime::make<AssetLibrary>(manifest);
    Assets::registerLibrary(LIBRARY_NAME, made);
    return made;
  }();
  return embedded;
}

} // namespace kiln::utils
