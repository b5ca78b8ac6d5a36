/*
 * Resolves an id to the first library that has it and turns what the library holds into a
 * display-list object. Bitmaps and sounds are looked up in the shared cache first and stored there
 * once made, unless the caller opts out; fonts bypass that cache. The listener methods forward to
 * one dispatcher shared by the whole program.
 */
#include "lumo/utils/Assets.h"

#include "kiln/graphics/Image.h"
#include "kiln/text/Font.h"
#include "kiln/utils/Assets.h"
#include "kiln/utils/EmbeddedAssets.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/DecodedBitmaps.h"
#include "lumo/media/EmbeddedSounds.h"
#include "lumo/media/Sound.h"
#include "lumo/text/Font.h"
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
  // The type takes part in the match, so an id that the first library holds only under another
  // type does not stop the search. A library that is null is skipped.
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
  if (!library) return nullptr;
  // A ready-made bitmap from the library saves the conversion; when there is none, or the object
  // is no BitmapData, the image is converted instead.
  auto bitmap = std::dynamic_pointer_cast<display::BitmapData>(library->takePrepared(id));
  if (!bitmap) {
    auto image = library->getImage(id);
    bitmap = image ? display::bitmapOfImage(*image) : nullptr;
  }
  // Null is not stored, so a failed load is attempted again on the next call.
  if (bitmap && useCache) cache().setBitmapData(id, bitmap);
  return bitmap;
}

std::shared_ptr<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
  if (useCache)
    if (auto kept = cache().getSound(id)) return kept;
  media::EmbeddedSounds::registerClasses();
  // SOUND is tried across both libraries before MUSIC, so a SOUND in the embedded library wins
  // over a MUSIC of the same id in the game's. With neither, the MUSIC lookup fails and the result
  // is null.
  const char* type = exists(id, AssetType::SOUND) ? AssetType::SOUND : AssetType::MUSIC;
  auto library = libraryWith(id, type);
  if (!library) return nullptr;
  std::shared_ptr<media::Sound> sound;
  // The sources are tried in order: an asset without a path comes from its class, then preloaded
  // samples are used, and only then are the file's bytes decoded here. If none applies, sound
  // stays null.
  if (library->getPath(id).empty()) {  // built by a class
    sound = std::dynamic_pointer_cast<media::Sound>(library->getObject(id));
  } else if (const auto* decoded = library->decodedSound(id)) {  // preloaded: decoded on its own thread
    sound = runtime::make<media::Sound>();
    sound->_fromDecoded(decoded->pcm, decoded->reason);
  } else if (auto bytes = library->getBytes(id)) {
    sound = runtime::make<media::Sound>();
    sound->loadCompressedDataFromByteArray(bytes, static_cast<int64_t>(bytes->size()));
  }
  // Any non-null sound is kept, including one that did not load, so later cached calls return that
  // same object.
  if (sound && useCache) cache().setSound(id, sound);
  return sound;
}

std::shared_ptr<text::Font> Assets::getFont(const std::string& id) {
  auto library = libraryWith(id, AssetType::FONT);
  if (!library) return nullptr;
  // A font without a path is an object built by the library; one of another class becomes null
  // through the cast.
  if (library->getPath(id).empty()) return std::dynamic_pointer_cast<text::Font>(library->getObject(id));
  auto decoded = runtime::make<kiln::text::Font>();
  if (!decoded->_fromBytes(library->getBytes(id))) return nullptr;
  auto font = runtime::make<text::Font>();
  font->_fromKilnFont(decoded);
  return font;
}

AssetCache& Assets::cache() {
  // Holds sounds as well as bitmaps, and is created on first use.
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
