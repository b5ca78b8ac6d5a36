#pragma once
// A sound decoded whole into memory, or, when it is long (music), checked
// whole and then decoded as it plays. Broken data leaves it unloaded with
// length 0 after one line on standard error; an unloaded sound gives no
// channel.
#include <cstdint>
#include <memory>

#include "lumo/events/EventDispatcher.h"
#include "lumo/media/ID3Info.h"
#include "runtime/Resource.h"

namespace backend::audio {
struct PcmBuffer;
} // namespace backend::audio

namespace lumo::net {
class URLRequest;
} // namespace lumo::net

namespace lumo::media {

class SoundChannel;
class SoundTransform;

class Sound : public events::EventDispatcher {
  friend runtime::Access;

protected:
  Sound() = default;

public:
  void init();

  // Decodes the first length bytes at once (all of them when length exceeds the data).
  void loadCompressedDataFromByteArray(const std::shared_ptr<runtime::Bytes>& bytes, int64_t length);
  // Reads a file under the asset root; "id3" and "complete" follow at the next tick, nothing on failure.
  void load(const std::shared_ptr<net::URLRequest>& request);

  int32_t get_length() const;  // whole milliseconds at the file's rate; 0 while unloaded
  const ID3Info& get_id3() const { return id3_; }
  bool isLoaded() const { return pcm_ != nullptr; }

  // A channel playing from startTime (ms), then loops more passes; null when unloaded or when every
  // channel is in use.
  std::shared_ptr<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                     const std::shared_ptr<SoundTransform>& transform = nullptr);

  // State below is read by tests and friends; not part of the interface.
  // Takes samples decoded elsewhere; with none, unloaded after one line naming what and the reason.
  void _fromDecoded(std::shared_ptr<const backend::audio::PcmBuffer> pcm, const std::string& reason,
                    const std::string& what = "the sound data");

private:
  // Decodes into the sound; false after one line on standard error naming what.
  bool decode(const uint8_t* data, size_t size, const std::string& what);

  std::shared_ptr<const backend::audio::PcmBuffer> pcm_;
  ID3Info id3_;
};

} // namespace lumo::media
