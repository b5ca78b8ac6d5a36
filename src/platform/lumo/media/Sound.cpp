/*
 * Loads Vorbis audio from memory or from an asset file, keeps the result as one shared buffer and
 * hands that buffer to the mixer for playback. Both loading routes meet in decode and then
 * _fromDecoded, which replaces the buffer and the tags. A null buffer means unloaded, and each
 * load begins by clearing it, so a failed one does not leave the previous sound playable.
 */
#include "lumo/media/Sound.h"

#include <algorithm>
#include <cmath>

#include "backend/audio/Mixer.h"
#include "backend/audio/PcmBuffer.h"
#include "backend/audio/VorbisDecoder.h"
#include "kiln/utils/AssetManifest.h"
#include "kiln/utils/Assets.h"
#include "lumo/media/SoundChannel.h"
#include "lumo/media/SoundMixer.h"
#include "lumo/media/SoundTransform.h"
#include "lumo/net/URLRequest.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace lumo::media {

namespace {
// Only relative paths that stay under the asset root.
bool isAssetPath(const std::string& path) {
  // The colon test covers both drive letters and URL schemes.
  if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos) return false;
  size_t begin = 0;
  // Walks the segments between slashes of either kind. The last one sets begin to size + 1, which
  // ends the loop. "a/../b" is refused at its second segment, while "a/..b" passes.
  while (begin <= path.size()) {
    size_t end = path.find_first_of("/\\", begin);
    if (end == std::string::npos) end = path.size();
    if (path.compare(begin, end - begin, "..") == 0 && end - begin == 2) return false;
    begin = end + 1;
  }
  return true;
}
} // namespace

void Sound::init() { EventDispatcher::init(); }

void Sound::loadCompressedDataFromByteArray(const std::shared_ptr<runtime::Bytes>& bytes, int64_t length) {
  pcm_ = nullptr;
  const size_t available = bytes ? bytes->size() : 0;
  // A negative length is caught before the cast, which would turn it into a huge size. With 100
  // bytes available, 40 decodes 40, 500 decodes 100 and -1 decodes none.
  const size_t size = length < 0 ? 0 : std::min(available, static_cast<size_t>(length));
  decode(bytes ? bytes->data() : nullptr, size, "the sound data");
}

void Sound::load(const std::shared_ptr<net::URLRequest>& request) {
  pcm_ = nullptr;
  // A null request becomes an empty path, which the check below refuses.
  const std::string path = request ? request->url : "";
  if (!isAssetPath(path)) {
    runtime::warn(runtime::WarningArea::LumoMedia, "not loading the sound \"" + path + "\": only files under the asset folder load");
    return;
  }
  runtime::Bytes bytes;
  std::string reason;
  // Streamed sounds are music: the music asset's limit holds.
  if (!kiln::utils::readWholeFile(kiln::utils::Assets::resolvePath(path), kiln::utils::AssetManifest::maxFileBytes("MUSIC"),
                                  bytes, reason)) {
    runtime::warn(runtime::WarningArea::LumoMedia, "the sound \"" + path + "\" cannot be read: " + reason);
    return;
  }
  if (!decode(bytes.data(), bytes.size(), "the sound \"" + path + "\"")) return;
  auto self = sharedAs<Sound>();
  // Queued, not dispatched here, so listeners added after load returns still hear both, tags
  // first. The queue's shared pointer keeps the sound alive while it waits.
  SoundMixer::_queueEvent(self, events::Event::ID3);
  SoundMixer::_queueEvent(self, events::Event::COMPLETE);
}

bool Sound::decode(const uint8_t* data, size_t size, const std::string& what) {
  std::string reason;
  // reason is passed on by reference, so whatever loadVorbis writes into it is there when
  // _fromDecoded reads it.
  _fromDecoded(backend::audio::loadVorbis(data, size, backend::audio::Mixer::kRate, reason), reason, what);
  return pcm_ != nullptr;
}

void Sound::_fromDecoded(std::shared_ptr<const backend::audio::PcmBuffer> pcm, const std::string& reason,
                         const std::string& what) {
  if (!pcm) {
    runtime::warn(runtime::WarningArea::LumoMedia, what + " is not playable: " + reason);
    pcm_ = nullptr;
    id3_ = {};
    return;
  }
  // The tags are copied before the move below empties pcm.
  id3_ = {pcm->title, pcm->artist};
  pcm_ = std::move(pcm);
}

int32_t Sound::get_length() const {
  if (!pcm_ || pcm_->sourceRate <= 0) return 0;
  // Whole milliseconds, rounded down, at the file's own rate.
  return runtime::toInt(std::floor(static_cast<double>(pcm_->sourceFrames) * 1000 / pcm_->sourceRate));
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops,
                                          const std::shared_ptr<SoundTransform>& transform) {
  if (!pcm_) return nullptr;
  auto channel = runtime::make<SoundChannel>();
  const auto applied = transform ? transform : runtime::make<SoundTransform>();
  // Without a voice the new channel is dropped, and the caller gets null as for an unloaded sound.
  if (!SoundMixer::_play(channel, pcm_, startTime, loops, *applied)) return nullptr;
  return channel;
}

} // namespace lumo::media
