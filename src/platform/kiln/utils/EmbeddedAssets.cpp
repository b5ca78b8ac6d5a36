#include "kiln/utils/EmbeddedAssets.h"

#include <cstdio>

#include "kiln/graphics/Image.h"
#include "kiln/utils/Assets.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace kiln::utils {

namespace {

// An image decoded from one entry of the resource table when it is built.
template <const char* ResourceName>
class EmbeddedImage : public graphics::Image {
public:
  void init() {
    graphics::Image::init();
    auto bytes = runtime::Resource::getBytes(ResourceName);
    if (!bytes || !__fromBytes(bytes))
      std::fprintf(stderr, "kiln: the embedded image \"%s\" is missing or broken\n", ResourceName);
  }
};

constexpr char kDefaultLogo[] = "__ASSET__:image___ASSET__corvexa_images_logo_default_png";
constexpr char kButton[] = "__ASSET__:image___ASSET__corvexa_images_ui_button_png";

AssetEntry imageEntry(const char* id, const char* className) {
  AssetEntry entry;
  entry.id = id;
  entry.type = "IMAGE";
  entry.className = className;
  return entry;
}

} // namespace

std::shared_ptr<AssetLibrary> EmbeddedAssets::library() {
  static const std::shared_ptr<AssetLibrary> embedded = [] {
    runtime::ClassRegistry::add<EmbeddedImage<kDefaultLogo>>("__ASSET__corvexa_images_logo_default_png");
    runtime::ClassRegistry::add<EmbeddedImage<kButton>>("__ASSET__corvexa_images_ui_button_png");
    auto manifest = std::make_shared<AssetManifest>();
    manifest->name = LIBRARY_NAME;
    manifest->assets.push_back(
        imageEntry("corvexa/images/logo/default.png", "__ASSET__corvexa_images_logo_default_png"));
    manifest->assets.push_back(imageEntry("corvexa/images/ui/button.png", "__ASSET__corvexa_images_ui_button_png"));
    auto made = runtime::make<AssetLibrary>(manifest);
    Assets::registerLibrary(LIBRARY_NAME, made);
    return made;
  }();
  return embedded;
}

} // namespace kiln::utils
