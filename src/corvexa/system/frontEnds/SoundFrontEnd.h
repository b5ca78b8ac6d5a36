#pragma once
// Global sound state (CvxG::sound): master volume, mute flag, the music, the
// sounds it makes and recycles, two default groups and the hot keys that
// mute, raise and lower the volume.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/system/CvxSound.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa::system {
class CvxSoundGroup;
}

namespace corvexa::system::frontEnds {

class SoundFrontEnd : public runtime::Object {
  friend runtime::Access;

protected:
  SoundFrontEnd() = default;

public:
  using Sound = std::shared_ptr<system::CvxSound>;
  using Group = std::shared_ptr<system::CvxSoundGroup>;
  using Callback = system::CvxSound::Callback;

  Sound music;  // not a member of list
  bool muted = false;
  runtime::Callback<void(double)> volumeHandler;  // told the effective volume on every change
  runtime::Array<int32_t> volumeUpKeys;
  runtime::Array<int32_t> volumeDownKeys;
  runtime::Array<int32_t> muteKeys;
  bool soundTrayEnabled = true;  // changes show the volume overlay
  Group defaultMusicGroup;
  Group defaultSoundGroup;
  std::shared_ptr<group::CvxTypedGroup<system::CvxSound>> list;  // destroyed members stay, for recycling

  void init();

  double get_volume() const { return volume; }
  double set_volume(double value);  // kept within 0..1
  void update(double elapsed);      // the music, the list, then the hot keys (on their release)
  void changeVolume(double amount);  // unmutes too
  void toggleMuted();
  void showSoundTray();  // the game object's volume overlay, when there is one and it is enabled

  // A sound from the embedded asset, else from the url; null with neither. Recycles a destroyed one.
  Sound load(const system::CvxSoundAsset& embeddedSound = nullptr, double volume = 1, bool looped = false,
             const Group& group = nullptr, bool autoDestroy = false, bool autoPlay = false,
             const std::optional<std::string>& url = std::nullopt, Callback onComplete = nullptr,
             Callback onLoad = nullptr);
  Sound loadHelper(const Sound& sound, double volume, const Group& group, bool autoPlay = false);
  // Stops any music playing and starts this one, persisting, in the music group by default.
  void playMusic(const system::CvxSoundAsset& music, double volume = 1, bool looped = true, const Group& group = nullptr);
  void destroy(bool force = false);  // the sounds that do not persist; all of them with force
  void destroySound(const Sound& sound);
  void onFocusLost();
  void onFocus();
  void loadSavedPrefs();  // "volume" and "mute" of the save slot's record, when bound
  // The volume in place of a saved one that is not a finite number, named in the line that says
  // so: 1, the engine's default, unless the program sets its own before the engine starts (the
  // game sets the volume it starts from when nothing is saved).
  static double fallbackVolume;
  // The volume and mute flag into the save slot's record, written to disk at once; unbound: nothing.
  void saveChoice();

private:
  void keepChoice();  // the record holds what the player chose, for the exit flush

  double volume = 1.0;
};

} // namespace corvexa::system::frontEnds
