#pragma once
// The engine's Ogg sounds in the resource table as sound classes, so that the
// embedded asset library and game manifests can name them by class.
namespace lumo::media {

class EmbeddedSounds {
public:
  // Registers "__ASSET__corvexa_sounds_beep_ogg" and "__ASSET__corvexa_sounds_corvexa_ogg"; once.
  static void registerClasses();
};

} // namespace lumo::media
