#pragma once
// One playable sound of the engine: a loaded platform sound, the channel
// while it plays and the transform that carries its effective volume
// (front end × group × own volume × proximity) and pan. Looping is done by
// restarting at loopTime on completion; the platform is never asked to loop.
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "corvexa/CvxBasic.h"
#include "lumo/events/Event.h"
#include "runtime/Callback.h"
#include "runtime/ClassRegistry.h"

namespace lumo::media {
class Sound;
class SoundChannel;
class SoundTransform;
} // namespace lumo::media

namespace corvexa {
class CvxObject;
}

namespace corvexa::system {

class CvxSoundGroup;

// What loadEmbedded takes: a platform sound, a sound class (the embedded
// sounds are classes) or an asset id of type SOUND or MUSIC.
using CvxSoundAsset = std::variant<std::nullptr_t, std::shared_ptr<lumo::media::Sound>, runtime::ClassValue, std::string>;

class CvxSound : public CvxBasic {
  friend runtime::Access;

protected:
  CvxSound() = default;

public:
  using Callback = runtime::Callback<void()>;

  double x = 0;  // only read with a proximity target
  double y = 0;
  bool persist = false;  // survives the front end's destroy at state switches
  std::optional<std::string> name;    // from the stream's comments
  std::optional<std::string> artist;
  double amplitude = 0;  // mean of the two below, while playing
  double amplitudeLeft = 0;  // channel peak over the effective volume
  double amplitudeRight = 0;
  bool autoDestroy = false;  // back to empty on stop and on completion without looping
  Callback onComplete;       // on every completion
  bool looped = false;
  double loopTime = 0;            // ms where a looped sound restarts
  std::optional<double> endTime = 0;  // ms at which update completes it; none: the natural end

  void init();  // construction: ends in reset
  // The end of both loaders: the flags, the volume law, exists, and the end time at the length.
  std::shared_ptr<CvxSound> init(bool looped, bool autoDestroy, Callback onComplete);

  void reset();  // every default again, through destroy
  // A null asset changes nothing. An id or class that gives no sound leaves it existing but silent.
  std::shared_ptr<CvxSound> loadEmbedded(const CvxSoundAsset& asset, bool looped = false, bool autoDestroy = false,
                                         Callback onComplete = nullptr);
  // Exists at once; the length is known and onLoad runs when the file has loaded.
  std::shared_ptr<CvxSound> loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                                       Callback onComplete = nullptr, Callback onLoad = nullptr);
  // A playing sound goes on unless forced; a paused one resumes where it was, with the new end time.
  std::shared_ptr<CvxSound> play(bool forceRestart = false, double startTime = 0,
                                 std::optional<double> endTime = std::nullopt);
  std::shared_ptr<CvxSound> pause();
  std::shared_ptr<CvxSound> resume();
  std::shared_ptr<CvxSound> stop();  // with autoDestroy back to empty
  void startSound(double startTime);
  void stopped();  // completion, from the channel or from the end time
  void cleanup(bool destroySound, bool resetPosition = true);
  void updateTransform();  // the volume law, handed to the channel; nothing without a transform
  void onFocus();      // resumes unless the game had paused it itself
  void onFocusLost();  // pauses, remembering whether it was paused already

  std::shared_ptr<CvxSoundGroup> get_group() const { return group.lock(); }
  std::shared_ptr<CvxSoundGroup> set_group(const std::shared_ptr<CvxSoundGroup>& value);  // leaves the old one
  double get_volume() const { return _volume; }
  double set_volume(double value);  // stores it clamped to 0..1, answers the value given

  double get_time() const { return _time; }  // current or resume position, ms
  double get_length() const { return _length; }
  bool get_playing() const { return _channel != nullptr; }
  bool get_paused() const { return _paused; }
  const std::shared_ptr<lumo::media::SoundTransform>& get_transform() const { return _transform; }
  const std::shared_ptr<lumo::media::Sound>& get_sound() const { return _sound; }  // null unless loaded

  void update(double elapsed) override;  // follows the channel; completes at the end time
  void kill() override;                  // stops; the platform sound stays loaded
  void destroy() override;               // drops channel, platform sound and transform; keeps the group

private:
  void channelComplete(lumo::events::Event& event);
  void gotID3(lumo::events::Event& event);
  void streamComplete(lumo::events::Event& event);
  void listenToChannel(bool listen);

  std::weak_ptr<CvxSoundGroup> group;  // the group keeps its members, not the other way round
  std::shared_ptr<lumo::media::Sound> _sound;
  std::shared_ptr<lumo::media::SoundChannel> _channel;  // exactly while playing
  std::shared_ptr<lumo::media::SoundTransform> _transform;
  bool _paused = false;
  double _volume = 1;
  double _time = 0;
  double _length = 0;
  double _volumeAdjust = 1;  // proximity factor
  std::weak_ptr<CvxObject> _target;
  double _radius = 0;
  bool _proximityPan = false;
  bool _alreadyPaused = false;
  Callback _onLoad;  // of the stream being loaded
};

} // namespace corvexa::system
