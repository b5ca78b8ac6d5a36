/*
 * Keeps the master volume and mute flag, plays one music track apart from a list of recycled
 * sounds, and turns hot-key releases into volume changes. A change made by key goes to
 * volumeHandler, then into the save slot's record through keepChoice, then onto the sound tray.
 * The record is flushed to disk only by saveChoice, which the tray calls after it has slid out.
 * init has to run before load and playMusic, because they use the list and the default groups it
 * creates.
 */
#include "corvexa/system/frontEnds/SoundFrontEnd.h"

#include <cmath>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/system/CvxSoundGroup.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/util/CvxSave.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace corvexa::system::frontEnds {

using runtime::make;
using system::CvxSound;
using system::CvxSoundGroup;

// The list and both groups are created here and used without a null check by load, loadHelper and
// destroySound. Saved preferences come last and overwrite the defaults of volume and mute.
void SoundFrontEnd::init() {
  list = make<group::CvxTypedGroup<CvxSound>>();
  defaultSoundGroup = make<CvxSoundGroup>();
  defaultMusicGroup = make<CvxSoundGroup>();
  using input::keyboard::CvxKey;
  muteKeys = {CvxKey::ZERO, CvxKey::NUMPADZERO};
  volumeDownKeys = {CvxKey::MINUS, CvxKey::NUMPADMINUS};
  volumeUpKeys = {CvxKey::PLUS, CvxKey::NUMPADPLUS};
  loadSavedPrefs();
}

// The clamped value is stored even while muted, when the handler is told 0, so unmuting brings
// back the volume set last. From 0.95 a step of 0.1 gives 1.05, which is stored as 1.
double SoundFrontEnd::set_volume(double value) {
  // Two tests in this order: NaN passes both.
  if (0 > value) value = 0;
  if (1 < value) value = 1;
  if (volumeHandler) volumeHandler(muted ? 0 : value);
  volume = value;
  return volume;
}

void SoundFrontEnd::update(double elapsed) {
  if (music && music->get_active()) music->update(elapsed);
  if (list && list->get_active()) list->update(elapsed);
  // Without a keyboard the hot keys are off, but music and sounds have already been advanced.
  if (!CvxG::keys) return;
  // The first list with a key just released wins.
  const auto released = [](const runtime::Array<int32_t>& keys) {
    return CvxG::keys->checkKeyArrayState(&keys, input::CvxInput::JUST_RELEASED);
  };
  // One action at most per update: if a mute key and a volume key are released together, only the
  // mute counts. Acting on the release makes a held key change the volume once, not on every
  // frame.
  if (released(muteKeys)) {
    toggleMuted();
  } else if (released(volumeUpKeys)) {
    changeVolume(0.1);
  } else if (released(volumeDownKeys)) {
    changeVolume(-0.1);
  }
}

void SoundFrontEnd::changeVolume(double amount) {
  // Cleared before set_volume, which would otherwise tell the handler 0. Muted at 0.5, a volume-up
  // release leads to an audible 0.6.
  muted = false;
  set_volume(volume + amount);
  keepChoice();
  showSoundTray();
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
  // Only what the handler hears changes; volume itself stays, so a second toggle restores it.
  if (volumeHandler) volumeHandler(muted ? 0 : volume);
  keepChoice();
  showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
  if (CvxG::game && CvxG::game->soundTray && soundTrayEnabled) CvxG::game->soundTray->show();
}

// Written at once, so that the exit flush keeps a change made just before quitting.
void SoundFrontEnd::keepChoice() {
  // Only the record in memory is changed here; saveChoice does the flush. Without a bound save
  // slot the choice lasts for this run only.
  if (!CvxG::save || !CvxG::save->data) return;
  CvxG::save->data->set("mute", muted);
  CvxG::save->data->set("volume", volume);
}

void SoundFrontEnd::saveChoice() {
  if (!CvxG::save || !CvxG::save->data) return;
  // Copied again before the flush, so that a volume or mute flag set directly, without a hot key,
  // is written too.
  keepChoice();
  CvxG::save->flush();
}

SoundFrontEnd::Sound SoundFrontEnd::load(const system::CvxSoundAsset& embeddedSound, double volume, bool looped,
                                         const Group& group, bool autoDestroy, bool autoPlay,
                                         const std::optional<std::string>& url, Callback onComplete, Callback onLoad) {
  // An embedded asset wins when a url is given as well; the url is then ignored.
  const bool hasEmbedded = !std::holds_alternative<std::nullptr_t>(embeddedSound);
  if (!hasEmbedded && !url) return nullptr;
  Sound sound = list->recycle(runtime::ClassRegistry::of<CvxSound>());
  if (hasEmbedded) {
    sound->loadEmbedded(embeddedSound, looped, autoDestroy, std::move(onComplete));
    loadHelper(sound, volume, group, autoPlay);
    // An embedded sound is ready at once, so onLoad runs before load returns, and only if the
    // sound really holds data.
    if (onLoad && sound->get_sound()) onLoad();
    return sound;
  }
  Callback loadCallback = onLoad;
  if (autoPlay) {
    std::weak_ptr<CvxSound> weak = sound;  // the sound holds this callback
    // A stream can start only once it has loaded, so autoPlay is moved into the load callback,
    // ahead of the caller's onLoad.
    loadCallback = [weak, onLoad] {
      if (auto playing = weak.lock()) playing->play();
      if (onLoad) onLoad();
    };
  }
  sound->loadStream(*url, looped, autoDestroy, std::move(onComplete), std::move(loadCallback));
  // autoPlay is false here because the callback above already starts the stream.
  loadHelper(sound, volume, group, false);
  return sound;
}

SoundFrontEnd::Sound SoundFrontEnd::loadHelper(const Sound& sound, double volume, const Group& group, bool autoPlay) {
  sound->set_volume(volume);
  if (autoPlay) sound->play();
  sound->set_group(group ? group : defaultSoundGroup);
  return sound;
}

void SoundFrontEnd::playMusic(const system::CvxSoundAsset& musicAsset, double volume, bool looped, const Group& group) {
  // One music object serves every track. A track still active is cleaned up before the next asset
  // is loaded into the same object.
  if (!music) {
    music = make<CvxSound>();
  } else if (music->get_active()) {
    music->cleanup(music->autoDestroy, true);
  }
  music->loadEmbedded(musicAsset, looped);
  music->set_volume(volume);
  // Set on every call, so that destroy without force lets the music play on.
  music->persist = true;
  music->set_group(group ? group : defaultMusicGroup);
  music->play();
}

void SoundFrontEnd::destroy(bool force) {
  if (music && (force || !music->persist)) {
    destroySound(music);
    // Dropping the pointer makes the next playMusic create a new object instead of using the
    // destroyed one.
    music = nullptr;
  }
  if (!list || !list->members) return;
  const auto members = list->members->vector();  // destroying does not change the list
  for (const Sound& sound : members) {
    if (!sound || (sound->persist && !force)) continue;
    destroySound(sound);
  }
}

void SoundFrontEnd::destroySound(const Sound& sound) {
  // Taken out of both default groups because the sound does not tell here which one it was put in.
  defaultMusicGroup->remove(sound);
  defaultSoundGroup->remove(sound);
  sound->destroy();
}

void SoundFrontEnd::onFocusLost() {
  // The music gets its own call because it is not in the list; onFocus mirrors this.
  if (music) music->onFocusLost();
  if (!list || !list->members) return;
  for (const Sound& sound : list->members->vector())
    if (sound) sound->onFocusLost();
}

void SoundFrontEnd::onFocus() {
  if (music) music->onFocus();
  if (!list || !list->members) return;
  for (const Sound& sound : list->members->vector())
    if (sound) sound->onFocus();
}

double SoundFrontEnd::fallbackVolume = 1.0;

// The record comes from a file: a volume that is not a finite number or a mute
// flag that is not a Boolean falls back with one line that names the value and
// its type, and what is used instead.
void SoundFrontEnd::loadSavedPrefs() {
  std::shared_ptr<runtime::DynRecord> record = CvxG::save ? CvxG::save->data : nullptr;
  if (!record) return;
  runtime::Dyn savedVolume = record->get("volume");
  // A missing entry keeps the default without a warning; only an entry of the wrong kind is
  // reported. A finite number out of range is clamped silently, so a saved 7 becomes 1.
  if (!savedVolume.isNull()) {
    if (savedVolume.isNumber() && std::isfinite(savedVolume.asNumber())) {
      set_volume(savedVolume.asNumber());
    } else {
      // The return value is the clamped one, so the warning names the volume really in force: a
      // fallback of 2 is reported as 1.
      const double used = set_volume(fallbackVolume);
      runtime::warn(runtime::WarningArea::CorvexaSound, "the saved volume " + savedVolume.describe() +
                                                            " is not a finite number; using " + runtime::formatFloat(used));
    }
  }
  runtime::Dyn savedMute = record->get("mute");
  if (!savedMute.isNull()) {
    // Only a real Boolean counts; a saved number 1 is refused and leaves the sound unmuted.
    if (savedMute.type() == runtime::Dyn::Type::Bool) {
      muted = savedMute.asBool();
    } else {
      runtime::warn(runtime::WarningArea::CorvexaSound,
                    "the saved mute flag " + savedMute.describe() + " is not true or false; not muted");
      muted = false;
    }
  }
}

} // namespace corvexa::system::frontEnds
