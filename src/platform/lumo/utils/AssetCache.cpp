/*
 * Two separate id maps, one for bitmaps and one for sounds, so the same id can be in both. Lookups
 * use find, so asking for an absent id adds no entry.
 */
#include "lumo/utils/AssetCache.h"

#include "lumo/display/BitmapData.h"
#include "lumo/media/Sound.h"

namespace lumo::utils {

std::shared_ptr<display::BitmapData> AssetCache::getBitmapData(const std::string& id) const {
  auto at = bitmaps_.find(id);
  return at == bitmaps_.end() ? nullptr : at->second;
}

// Tests for the entry itself, so an id stored with a null bitmap counts as present.
bool AssetCache::hasBitmapData(const std::string& id) const { return bitmaps_.count(id) != 0; }

void AssetCache::setBitmapData(const std::string& id, std::shared_ptr<display::BitmapData> bitmap) {
  bitmaps_[id] = std::move(bitmap);
}

void AssetCache::removeBitmapData(const std::string& id) { bitmaps_.erase(id); }

std::shared_ptr<media::Sound> AssetCache::getSound(const std::string& id) const {
  auto at = sounds_.find(id);
  return at == sounds_.end() ? nullptr : at->second;
}

void AssetCache::setSound(const std::string& id, std::shared_ptr<media::Sound> sound) { sounds_[id] = std::move(sound); }

// Drops only the cache's references; objects held elsewhere live on.
void AssetCache::clear() {
  bitmaps_.clear();
  sounds_.clear();
}

} // namespace lumo::utils
