/*
 * Turns entries of the resource table into sound classes, one template instance per resource, and
 * registers them under asset names. Initialising such a sound fetches its bytes and decodes them
 * through the Sound base.
 */
#include "lumo/media/EmbeddedSounds.h"


#include "lumo/media/Sound.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Warning.h"

namespace lumo::media {

namespace {

// A sound decoded from one entry of the resource table when it is built.
template <const char* ResourceName>
class EmbeddedSound : public Sound {
  friend runtime::Access;

protected:
  EmbeddedSound() = default;

public:
  void init() {
    Sound::init();
    auto bytes = runtime::Resource::getBytes(ResourceName);
    // A missing resource leaves the sound unloaded: play then returns null and the length is 0.
    if (!bytes) {
      runtime::warn(runtime::WarningArea::LumoMedia, std::string("the embedded sound \"") + ResourceName + "\" is missing");
      return;
    }
    loadCompressedDataFromByteArray(bytes, static_cast<int64_t>(bytes->size()));
  }
};

// Named arrays, because a template argument may not point to a string literal.
constexpr char kBeep[] = "__ASSET__:file___ASSET__corvexa_sounds_beep_ogg";
constexpr char kJingle[] = "__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg";

} // namespace

void EmbeddedSounds::registerClasses() {
  // The static's initialiser runs once, even when first calls coincide; later calls register
  // nothing.
  static const bool registered = [] {
    runtime::ClassRegistry::addAsset<EmbeddedSound<kBeep>>("__ASSET__corvexa_sounds_beep_ogg");
    runtime::ClassRegistry::addAsset<EmbeddedSound<kJingle>>("__ASSET__corvexa_sounds_corvexa_ogg");
    return true;
  }();
  (void)registered;
}

} // namespace lumo::media
