#pragma once
// The graphics cache (CvxG::bitmap): text keys to cached graphics, the making
// of keys, and taking graphics out again: one when nothing uses it any more,
// the unused ones at every state switch, all of them at a game reset.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace lumo::display {
class BitmapData;
}
namespace lumo::events {
class Event;
}
namespace corvexa::graphics {
class CvxGraphic;
}

namespace corvexa::system::frontEnds {

class BitmapFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  BitmapFrontEnd() = default;

public:
  using Graphic = std::shared_ptr<graphics::CvxGraphic>;
  using Bitmap = std::shared_ptr<lumo::display::BitmapData>;
  using Key = std::optional<std::string>;

  void init();

  // A graphic comes back as it is (or copied when unique), a bitmap is looked
  // up by identity, anything else is taken as an asset id through its text.
  Graphic add(const Graphic& source, bool unique = false, Key key = std::nullopt);
  Graphic add(const Bitmap& source, bool unique = false, Key key = std::nullopt);
  Graphic add(const std::string& assetId, bool unique = false, Key key = std::nullopt);
  Graphic add(const runtime::Dyn& source, bool unique = false, Key key = std::nullopt);
  Graphic create(int32_t width, int32_t height, uint32_t color, bool unique = false, Key key = std::nullopt);
  Key findKeyForBitmap(const Bitmap& bitmap) const;  // the same bitmap object, not equal pixels
  // The user key, else the system key; made unique when asked or when both are absent.
  std::string generateKey(const Key& systemKey, const Key& userKey, bool unique = false);
  std::string getUniqueKey(Key baseKey = std::nullopt);  // "pixels" without a base key
  // Out of both caches and destroyed, whether used or persistent.
  void remove(const Graphic& graphic);
  void removeIfNoUse(const Graphic& graphic);  // only at a use count of exactly 0, not persistent
  void clearCache();  // keeps the persistent graphics and those in use
  void reset();       // empties the cache completely
  void onAssetsReload(lumo::events::Event& event);
  void onContext();

  Graphic get(const std::string& key) const;  // the graphic cached under key, or null
  void store(const Graphic& graphic);          // under its own key

  // State below is read by tests and friends; not part of the interface.
  // Every entry lies under its graphic's own key; the graphic class reads and writes it directly.
  std::unordered_map<std::string, Graphic> _cache;
  int32_t _lastUniqueKeyIndex = 0;  // one counter for every base key; never goes back

private:
  std::vector<std::string> keys() const;  // a copy, so walks may remove entries
};

} // namespace corvexa::system::frontEnds
