#pragma once
// The display list's view of the asset library "default", then of the engine's
// embedded pictures and sounds (kiln::utils::EmbeddedAssets): assets by id as display-list objects. A missing id gives null; a file that fails gives null
// and one line on standard error.
#include <memory>
#include <string>

#include "lumo/events/EventDispatcher.h"
#include "lumo/utils/AssetCache.h"
#include "lumo/utils/AssetType.h"

namespace lumo::display {
class BitmapData;
} // namespace lumo::display

namespace lumo::media {
class Sound;
} // namespace lumo::media

namespace lumo::text {
class Font;
} // namespace lumo::text

namespace lumo::utils {

class Assets {
public:
  // With a type only an asset of that type counts; SOUND and MUSIC are distinct.
  static bool exists(const std::string& id, const char* type = nullptr);
  // useCache true: one shared bitmap per id; false: a fresh bitmap per call, the cache neither read nor filled.
  static std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  // A SOUND or MUSIC asset, decoded whole; with the cache repeated calls give the same Sound. Null when
  // missing; a broken file gives an unloaded sound of length 0.
  static std::shared_ptr<media::Sound> getSound(const std::string& id, bool useCache = true);
  // A FONT asset: the font its class builds, or the one decoded from its file under the name its
  // name table gives. Null when missing or unreadable.
  static std::shared_ptr<text::Font> getFont(const std::string& id);

  static AssetCache& cache();

  // "change" would follow a reload of a library, which never happens.
  static void addEventListener(const std::string& type, const events::Listener& listener, bool useCapture = false,
                               int32_t priority = 0, bool useWeakReference = false);
  static void removeEventListener(const std::string& type, const events::Listener& listener, bool useCapture = false);
  static bool hasEventListener(const std::string& type);
};

} // namespace lumo::utils
