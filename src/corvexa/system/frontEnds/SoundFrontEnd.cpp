#include "corvexa/system/frontEnds/SoundFrontEnd.h"

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/util/CvxSave.h"

namespace corvexa::system::frontEnds {

namespace {
constexpr int32_t ZERO = 48, NUMPADZERO = 96, PLUS = 187, NUMPADPLUS = 107, MINUS = 189, NUMPADMINUS = 109;
} // namespace

void SoundFrontEnd::init() {
  volume = 1.0;
  soundTrayEnabled = true;
  muteKeys = {ZERO, NUMPADZERO};
  volumeDownKeys = {MINUS, NUMPADMINUS};
  volumeUpKeys = {PLUS, NUMPADPLUS};
  muted = false;
  loadSavedPrefs();
}

double SoundFrontEnd::set_volume(double value) {
  // Two tests in this order: NaN passes both.
  if (0 > value) value = 0;
  if (1 < value) value = 1;
  if (volumeHandler) volumeHandler(muted ? 0 : value);
  volume = value;
  return volume;
}

// Nothing to advance yet: no music, no sounds, and the keyboard tracks no keys for the hot keys.
void SoundFrontEnd::update(double elapsed) {}

void SoundFrontEnd::changeVolume(double amount) {
  muted = false;
  set_volume(volume + amount);
  showSoundTray();
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
  if (volumeHandler) volumeHandler(muted ? 0 : volume);
  showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
  if (CvxG::game && CvxG::game->soundTray && soundTrayEnabled) CvxG::game->soundTray->show();
}

// No sound objects exist yet, so there is nothing to destroy, pause or resume.
void SoundFrontEnd::destroy(bool force) {}
void SoundFrontEnd::onFocusLost() {}
void SoundFrontEnd::onFocus() {}

void SoundFrontEnd::loadSavedPrefs() {
  std::shared_ptr<runtime::DynRecord> record = CvxG::save ? CvxG::save->data : nullptr;
  if (!record) return;
  runtime::Dyn savedVolume = record->get("volume");
  if (!savedVolume.isNull()) set_volume(savedVolume.asNumber());
  runtime::Dyn savedMute = record->get("mute");
  if (!savedMute.isNull()) muted = savedMute.asBool();
}

} // namespace corvexa::system::frontEnds
