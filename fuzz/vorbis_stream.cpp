// Streamed Ogg Vorbis playback of any bytes (the first two pick a start): the sound measured whole,
// then read as a voice reads it, from that start to the end and again from the first frame, as a
// loop does. Page checksums are made right first, so that changed fields reach the decoder.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "OggPages.h"
#include "backend/audio/VorbisDecoder.h"
#include "backend/audio/VorbisStream.h"

namespace {
// Reads [from, to) through the stream's windows; every window inside the sound holds frames.
void readThrough(backend::audio::VorbisStream& stream, int64_t from, int64_t to) {
  for (int64_t frame = from; frame < to;) {
    int64_t count = 0;
    const int16_t* samples = stream.at(frame, count);
    if (count <= 0 || !samples) std::abort();
    frame += count;
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint32_t pick = static_cast<uint32_t>(data[0]) << 8 | data[1];
  std::vector<uint8_t> bytes = fuzz::withOggChecksums(data + 2, size - 2);
  std::string reason;
  const auto pcm = backend::audio::loadVorbis(bytes.data(), bytes.size(), 44100, reason, 0);
  if (!pcm && reason.empty()) std::abort();
  if (!pcm || !pcm->streamed()) return 0;
  if (!pcm->samples.empty() || pcm->frames() != pcm->sourceFrames) std::abort();
  const int64_t frames = pcm->frames();
  if (frames == 0) return 0;
  const int64_t middle = static_cast<int64_t>(pick) * frames / 65536;
  backend::audio::VorbisStream stream(pcm, middle);
  readThrough(stream, middle, frames);
  readThrough(stream, 0, frames);
  return 0;
}
