/*
 * Loads a sound, plays it and follows it to its end. Both loaders reset the object, set _sound and
 * finish in the three-argument init, which makes it exist; play refuses to work before that.
 * startSound opens the channel, update tracks its position and levels, and completion arrives in
 * stopped either from the channel's event or from update at endTime. Pausing and stopping both
 * drop the channel through cleanup and differ only in whether the position is kept.
 */
#include "corvexa/system/CvxSound.h"

#include <algorithm>
#include <cmath>

#include "corvexa/CvxG.h"
#include "corvexa/CvxObject.h"
#include "corvexa/system/CvxSoundGroup.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "lumo/media/Sound.h"
#include "lumo/media/SoundChannel.h"
#include "lumo/media/SoundTransform.h"
#include "lumo/net/URLRequest.h"
#include "lumo/utils/AssetType.h"
#include "lumo/utils/Assets.h"
#include "runtime/Make.h"

namespace corvexa::system {

using lumo::events::Event;
using lumo::events::Listener;

void CvxSound::init() {
  CvxBasic::init();
  reset();
}

void CvxSound::reset() {
  // Comes first because it clears the transform, the callbacks and exists; the lines below then
  // set the defaults and make a new transform. The group, persist and _alreadyPaused keep their
  // values.
  destroy();
  x = y = 0;
  _time = 0;
  _paused = false;
  _volume = 1;
  _volumeAdjust = 1;
  looped = false;
  loopTime = 0;
  endTime = 0;
  _target.reset();
  _radius = 0;
  _proximityPan = false;
  set_visible(false);
  amplitude = amplitudeLeft = amplitudeRight = 0;
  autoDestroy = false;
  if (!_transform) _transform = runtime::make<lumo::media::SoundTransform>();
  _transform->pan = 0;
}

std::shared_ptr<CvxSound> CvxSound::loadEmbedded(const CvxSoundAsset& asset, bool looped, bool autoDestroy,
                                                 Callback onComplete) {
  if (std::holds_alternative<std::nullptr_t>(asset)) return sharedAs<CvxSound>();
  reset();
  if (auto sound = std::get_if<std::shared_ptr<lumo::media::Sound>>(&asset)) {
    _sound = *sound;
  } else if (auto soundClass = std::get_if<runtime::ClassValue>(&asset)) {
    _sound = *soundClass ? (*soundClass)->createAs<lumo::media::Sound>() : nullptr;
  } else if (auto id = std::get_if<std::string>(&asset)) {
    using lumo::utils::Assets;
    using lumo::utils::AssetType;
    if (Assets::exists(*id, AssetType::SOUND) || Assets::exists(*id, AssetType::MUSIC)) _sound = Assets::getSound(*id);
  }
  return init(looped, autoDestroy, std::move(onComplete));
}

std::shared_ptr<CvxSound> CvxSound::loadStream(const std::string& url, bool looped, bool autoDestroy,
                                               Callback onComplete, Callback onLoad) {
  // Must precede everything below: reset would drop the new sound and clear _onLoad.
  reset();
  _sound = runtime::make<lumo::media::Sound>();
  _sound->addEventListener(Event::ID3, Listener::bind(sharedAs<CvxSound>(), &CvxSound::gotID3));
  _onLoad = std::move(onLoad);
  _sound->addEventListener(Event::COMPLETE, Listener::bind(sharedAs<CvxSound>(), &CvxSound::streamComplete), false, 0,
                           true);
  _sound->load(runtime::make<lumo::net::URLRequest>(url));
  return init(looped, autoDestroy, std::move(onComplete));
}

void CvxSound::streamComplete(Event& event) {
  auto target = event.get_target();
  // destroy removes the ID3 listener but not this one, so an abandoned stream still arrives here.
  // It is detached from the event's own target, which may no longer be _sound.
  if (target) target->removeEventListener(Event::COMPLETE, Listener::bind(sharedAs<CvxSound>(), &CvxSound::streamComplete));
  // A stream that finishes after the sound was loaded with something else is not ours any more.
  if (!_sound || target != _sound) return;
  _length = _sound->get_length();
  if (_onLoad) _onLoad();
}

void CvxSound::gotID3(Event&) {
  if (!_sound) return;
  name = _sound->get_id3().songName;
  artist = _sound->get_id3().artist;
  _sound->removeEventListener(Event::ID3, Listener::bind(sharedAs<CvxSound>(), &CvxSound::gotID3));
}

std::shared_ptr<CvxSound> CvxSound::init(bool looped, bool autoDestroy, Callback onComplete) {
  this->looped = looped;
  this->autoDestroy = autoDestroy;
  updateTransform();
  set_exists(true);
  this->onComplete = std::move(onComplete);
  _length = _sound ? _sound->get_length() : 0;
  // Holds only until play, which replaces it with its own argument.
  endTime = _length;
  return sharedAs<CvxSound>();
}

std::shared_ptr<CvxSound> CvxSound::play(bool forceRestart, double startTime, std::optional<double> endTime) {
  if (!exists) return sharedAs<CvxSound>();
  if (forceRestart) {
    // Clears _paused as well, so a forced start uses startTime even on a paused sound. Unforced, a
    // paused sound ignores startTime and goes on from _time.
    cleanup(false, true);
  } else if (_channel) {
    return sharedAs<CvxSound>();
  }
  startSound(_paused ? _time : startTime);
  this->endTime = endTime;
  return sharedAs<CvxSound>();
}

std::shared_ptr<CvxSound> CvxSound::pause() {
  if (!_channel) return sharedAs<CvxSound>();
  // The position has to be read before cleanup drops the channel; passing false for resetPosition
  // then keeps both _time and _paused.
  _time = _channel->get_position();
  _paused = true;
  cleanup(false, false);
  return sharedAs<CvxSound>();
}

std::shared_ptr<CvxSound> CvxSound::resume() {
  if (_paused) startSound(_time);
  return sharedAs<CvxSound>();
}

std::shared_ptr<CvxSound> CvxSound::stop() {
  cleanup(autoDestroy, true);
  return sharedAs<CvxSound>();
}

void CvxSound::startSound(double startTime) {
  if (!_sound) return;
  _time = startTime;
  _paused = false;
  _channel = _sound->play(_time, 0, _transform);
  if (_channel) {
    listenToChannel(true);
    set_active(true);
  } else {
    // Inert until loaded again; the front end's list may recycle it.
    set_exists(false);
    set_active(false);
  }
}

void CvxSound::channelComplete(Event&) { stopped(); }

void CvxSound::stopped() {
  // Runs before the flags are read, so a callback that changes looped, loopTime or endTime affects
  // this very completion.
  if (onComplete) onComplete();
  if (looped) {
    // Without this, play would find the old channel still set and return without restarting. The
    // end time is passed on because play would otherwise clear it.
    cleanup(false, true);
    play(false, loopTime, endTime);
  } else {
    cleanup(autoDestroy, true);
  }
}

void CvxSound::listenToChannel(bool listen) {
  const Listener listener = Listener::bind(sharedAs<CvxSound>(), &CvxSound::channelComplete);
  if (listen) {
    _channel->addEventListener(Event::SOUND_COMPLETE, listener);
  } else {
    _channel->removeEventListener(Event::SOUND_COMPLETE, listener);
  }
}

void CvxSound::cleanup(bool destroySound, bool resetPosition) {
  if (destroySound) {
    reset();
    return;
  }
  if (_channel) {
    // Detached before the stop, so that nothing this channel still sends can count as a
    // completion. It also needs _channel, which is cleared last.
    listenToChannel(false);
    _channel->stop();
    _channel = nullptr;
  }
  set_active(false);
  if (resetPosition) {
    _time = 0;
    _paused = false;
  }
}

void CvxSound::update(double) {
  if (!_channel) return;
  _time = _channel->get_position();
  double factor = 1;
  if (auto target = _target.lock()) {
    const double dx = target->get_x() - x;
    const double dy = target->get_y() - y;
    const double distance = std::sqrt(dx * dx + dy * dy) / _radius;
    factor = 1 - std::clamp(distance, 0.0, 1.0);
    if (_proximityPan && _transform) _transform->pan = std::clamp((x - target->get_x()) / _radius, -1.0, 1.0);
  }
  _volumeAdjust = factor;
  updateTransform();
  const double volume = _transform ? _transform->volume : 0;
  // Dividing by the volume makes the levels independent of it: a peak of 0.3 at volume 0.5 gives
  // 0.6. At volume 0 there is nothing to divide by.
  if (volume > 0) {
    amplitudeLeft = _channel->get_leftPeak() / volume;
    amplitudeRight = _channel->get_rightPeak() / volume;
    amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
  } else {
    amplitude = amplitudeLeft = amplitudeRight = 0;
  }
  // Stays last, since stopped may replace the channel or reset the whole sound.
  if (endTime && _time >= *endTime) stopped();
}

void CvxSound::updateTransform() {
  // A destroyed sound has no transform until its next reset; a group may still list it.
  if (!_transform) return;
  const auto& front = CvxG::sound;
  const auto soundGroup = group.lock();
  // A front end at 0.5, a group at 0.8 and an own volume of 0.5, with no proximity effect, give
  // 0.2. A missing front end or group counts as 1, and muting makes the product 0.
  _transform->volume = (front && front->muted ? 0 : 1) * (front ? front->get_volume() : 1) *
                       (soundGroup ? soundGroup->get_volume() : 1) * _volume * _volumeAdjust;
  if (_channel) _channel->set_soundTransform(_transform);
}

void CvxSound::onFocusLost() {
  // Noted before pause sets _paused itself. A sound that was not playing stays silent on return,
  // because pause does nothing without a channel and resume does nothing unless paused.
  _alreadyPaused = _paused;
  pause();
}

void CvxSound::onFocus() {
  if (!_alreadyPaused) resume();
}

double CvxSound::set_volume(double value) {
  _volume = std::clamp(value, 0.0, 1.0);
  updateTransform();
  return value;
}

std::shared_ptr<CvxSoundGroup> CvxSound::set_group(const std::shared_ptr<CvxSoundGroup>& value) {
  auto old = group.lock();
  // Also ends the mutual calls with CvxSoundGroup::add and remove. The new group is stored before
  // the lists change and before updateTransform, which reads its volume.
  if (value == old) return value;
  group = value;
  auto self = sharedAs<CvxSound>();
  if (old) old->_detach(self);
  if (value) value->_attach(self);
  updateTransform();
  return value;
}

void CvxSound::kill() {
  CvxBasic::kill();
  cleanup(false, true);
}

void CvxSound::destroy() {
  _transform = nullptr;
  set_exists(false);
  set_active(false);
  _target.reset();
  name.reset();
  artist.reset();
  if (_channel) {
    listenToChannel(false);
    _channel->stop();
    _channel = nullptr;
  }
  if (_sound) {
    _sound->removeEventListener(Event::ID3, Listener::bind(sharedAs<CvxSound>(), &CvxSound::gotID3));
    _sound = nullptr;
  }
  onComplete = nullptr;
  _onLoad = nullptr;
  CvxBasic::destroy();
}

} // namespace corvexa::system
