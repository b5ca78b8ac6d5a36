#pragma once
// Global sound state (CvxG::sound): master volume, mute flag and the hot keys
// that change them. Sound objects are not there yet, so the passes over
// sounds (update, destroy, focus) have nothing to reach.
#include <cstdint>

#include "runtime/Array.h"
#include "runtime/Callback.h"
#include "runtime/Object.h"

namespace corvexa::system::frontEnds {

class SoundFrontEnd : public runtime::Object {
public:
  bool muted = false;
  runtime::Callback<void(double)> volumeHandler;  // told the effective volume on every change
  runtime::Array<int32_t> volumeUpKeys;
  runtime::Array<int32_t> volumeDownKeys;
  runtime::Array<int32_t> muteKeys;
  bool soundTrayEnabled = true;  // changes show the volume overlay

  void init();

  double get_volume() const { return volume; }
  double set_volume(double value);  // kept within 0..1
  void update(double elapsed);
  void changeVolume(double amount);  // unmutes too
  void toggleMuted();
  void showSoundTray();  // the game object's volume overlay, when there is one and it is enabled
  void destroy(bool force = false);
  void onFocusLost();
  void onFocus();
  void loadSavedPrefs();  // "volume" and "mute" of the save slot's record, when bound

private:
  double volume = 1.0;
};

} // namespace corvexa::system::frontEnds
