#include "lumo/utils/Assets.h"

#include "kiln/utils/Assets.h"
#include "kiln/utils/EmbeddedAssets.h"
#include "lumo/display/BitmapData.h"
#include "runtime/Make.h"

namespace lumo::utils {

namespace {
const std::shared_ptr<events::EventDispatcher>& dispatcher() {
  static const std::shared_ptr<events::EventDispatcher> events = runtime::make<events::EventDispatcher>();
  return events;
}

// The game's library first, then the engine's embedded pictures, so the engine's
// default image is there also without a game manifest.
std::shared_ptr<kiln::utils::AssetLibrary> libraryWith(const std::string& id, const char* type) {
  for (const auto& library : {kiln::utils::Assets::getLibrary("default"), kiln::utils::EmbeddedAssets::library()})
    if (library && library->exists(id, type ? type : "")) return library;
  return nullptr;
}
} // namespace

bool Assets::exists(const std::string& id, const char* type) {
  return libraryWith(id, type) != nullptr;
}

std::shared_ptr<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  if (useCache)
    if (auto kept = cache().getBitmapData(id)) return kept;
  auto library = libraryWith(id, "IMAGE");
  auto image = library ? library->getImage(id) : nullptr;
  if (!image || !image->buffer) return nullptr;
  auto bitmap = runtime::make<display::BitmapData>();
  bitmap->__fromRGBA(image->buffer->width, image->buffer->height, image->buffer->data.data());
  if (useCache) cache().setBitmapData(id, bitmap);
  return bitmap;
}

AssetCache& Assets::cache() {
  static AssetCache bitmaps;
  return bitmaps;
}

void Assets::addEventListener(const std::string& type, const events::Listener& listener, bool useCapture,
                              int32_t priority, bool useWeakReference) {
  dispatcher()->addEventListener(type, listener, useCapture, priority, useWeakReference);
}

void Assets::removeEventListener(const std::string& type, const events::Listener& listener, bool useCapture) {
  dispatcher()->removeEventListener(type, listener, useCapture);
}

bool Assets::hasEventListener(const std::string& type) { return dispatcher()->hasEventListener(type); }

} // namespace lumo::utils
