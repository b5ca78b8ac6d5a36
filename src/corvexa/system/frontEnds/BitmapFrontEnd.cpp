/*
 * Funnels graphics, bitmaps, asset ids and plain rectangles into CvxGraphic's factory functions,
 * and manages the map those graphics are cached in. Removal also clears the library's asset cache
 * under the same key, so the two stay in step. Walks over the map go through a copied key list and
 * look each graphic up again, which lets entries vanish on the way.
 */
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"

#include "corvexa/graphics/CvxGraphic.h"
#include "lumo/display/BitmapData.h"
#include "lumo/utils/Assets.h"
#include "runtime/Number.h"

namespace corvexa::system::frontEnds {

using graphics::CvxGraphic;

void BitmapFrontEnd::init() {
  reset();
}

// A null source is not an error here: it is passed on as the asset id "null", and the answer is
// whatever that lookup gives. The bitmap overload does the same.
BitmapFrontEnd::Graphic BitmapFrontEnd::add(const Graphic& source, bool unique, Key key) {
  if (!source) return add(std::string("null"), unique, std::move(key));
  return CvxGraphic::fromGraphic(source, unique, std::move(key));
}

BitmapFrontEnd::Graphic BitmapFrontEnd::add(const Bitmap& source, bool unique, Key key) {
  if (!source) return add(std::string("null"), unique, std::move(key));
  return CvxGraphic::fromBitmapData(source, unique, std::move(key), true);
}

BitmapFrontEnd::Graphic BitmapFrontEnd::add(const std::string& assetId, bool unique, Key key) {
  return CvxGraphic::fromAssetKey(assetId, unique, std::move(key), true);
}

// The runtime type decides: a graphic first, then a bitmap, and for the rest the value's text
// serves as an asset id.
BitmapFrontEnd::Graphic BitmapFrontEnd::add(const runtime::Dyn& source, bool unique, Key key) {
  std::shared_ptr<runtime::Object> object = source.asObject();
  if (auto graphic = std::dynamic_pointer_cast<CvxGraphic>(object)) return add(graphic, unique, std::move(key));
  if (auto bitmap = std::dynamic_pointer_cast<lumo::display::BitmapData>(object))
    return add(bitmap, unique, std::move(key));
  return add(source.toString(), unique, std::move(key));
}

BitmapFrontEnd::Graphic BitmapFrontEnd::create(int32_t width, int32_t height, uint32_t color, bool unique, Key key) {
  return CvxGraphic::fromRectangle(width, height, color, unique, std::move(key));
}

// The map has no order, so if several graphics share the bitmap, which of their keys comes back is
// unspecified.
BitmapFrontEnd::Key BitmapFrontEnd::findKeyForBitmap(const Bitmap& bitmap) const {
  for (const std::string& key : keys()) {
    Graphic graphic = get(key);
    if (graphic && graphic->get_bitmap() == bitmap) return key;
  }
  return std::nullopt;
}

// With system key "a" and user key "b" the answer is "b", even if that key is already cached; with
// unique set, "b" goes through getUniqueKey.
std::string BitmapFrontEnd::generateKey(const Key& systemKey, const Key& userKey, bool unique) {
  Key key = userKey ? userKey : systemKey;
  if (unique || !key) return getUniqueKey(key);
  return *key;
}

// A free base is returned as it is and the counter stays put. If "pixels" is taken and the counter
// is 4, "pixels5" is tried, then "pixels6"; when that one is free the counter becomes 6, and the
// next search for any base starts at 7. The key is not reserved until a graphic is stored under
// it.
std::string BitmapFrontEnd::getUniqueKey(Key baseKey) {
  std::string base = baseKey.value_or("pixels");
  if (!get(base)) return base;
  int32_t n = _lastUniqueKeyIndex;
  std::string candidate;
  do {
    n = runtime::wrapAdd(n, 1);
    candidate = base + runtime::formatInt(n);
  } while (get(candidate));
  _lastUniqueKeyIndex = n;
  return candidate;
}

// A graphic without a key is in neither cache by key, so it is only destroyed.
void BitmapFrontEnd::remove(const Graphic& graphic) {
  if (!graphic) return;
  if (graphic->key) {
    lumo::utils::Assets::cache().removeBitmapData(*graphic->key);
    _cache.erase(*graphic->key);
  }
  graphic->destroy();
}

void BitmapFrontEnd::removeIfNoUse(const Graphic& graphic) {
  if (graphic && graphic->get_useCount() == 0 && !graphic->persist) remove(graphic);
}

void BitmapFrontEnd::clearCache() {
  for (const std::string& key : keys()) {
    // This local pointer keeps the graphic alive after its map entry is erased, so that destroy
    // can still be called on it.
    Graphic graphic = get(key);
    if (!graphic || graphic->persist || graphic->get_useCount() > 0) continue;
    lumo::utils::Assets::cache().removeBitmapData(key);
    _cache.erase(key);
    graphic->destroy();
  }
}

// Unlike clearCache, this spares neither persistent graphics nor those in use.
void BitmapFrontEnd::reset() {
  for (const std::string& key : keys()) {
    Graphic graphic = get(key);
    lumo::utils::Assets::cache().removeBitmapData(key);
    _cache.erase(key);
    if (graphic) graphic->destroy();
  }
}

void BitmapFrontEnd::onAssetsReload(lumo::events::Event&) {
  for (const std::string& key : keys()) {
    Graphic graphic = get(key);
    // Only graphics that came from an asset class or asset key have something to reload from.
    if (graphic && (graphic->assetsClass || graphic->assetsKey)) graphic->onAssetsReload();
  }
}

void BitmapFrontEnd::onContext() {
  for (const std::string& key : keys()) {
    Graphic graphic = get(key);
    if (graphic && graphic->isDumped) graphic->onContext();
  }
}

BitmapFrontEnd::Graphic BitmapFrontEnd::get(const std::string& key) const {
  auto found = _cache.find(key);
  return found == _cache.end() ? nullptr : found->second;
}

// A graphic without a key is ignored. One already stored under the same key is replaced in the map
// but not destroyed.
void BitmapFrontEnd::store(const Graphic& graphic) {
  if (graphic && graphic->key) _cache[*graphic->key] = graphic;
}

std::vector<std::string> BitmapFrontEnd::keys() const {
  std::vector<std::string> keys;
  keys.reserve(_cache.size());
  for (const auto& entry : _cache) keys.push_back(entry.first);
  return keys;
}

} // namespace corvexa::system::frontEnds
