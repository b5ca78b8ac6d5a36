#include "backend/audio/VorbisDecoder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backend/audio/VorbisFile.h"

namespace backend::audio {

namespace {

// Linear interpolation between the decoded frames, from their rate to the mixer's.
void resample(PcmBuffer& pcm, int32_t fromRate, int32_t toRate) {
  if (fromRate == toRate || pcm.samples.empty()) return;
  const int64_t inFrames = pcm.frames();
  const int64_t outFrames = inFrames * toRate / fromRate;
  std::vector<int16_t> in;
  in.swap(pcm.samples);
  pcm.samples.reserve(static_cast<size_t>(outFrames) * 2);
  auto at = [&in](int64_t frame, int side) { return static_cast<float>(in[static_cast<size_t>(frame * 2 + side)]) / PcmBuffer::kFullScale; };
  for (int64_t i = 0; i < outFrames; ++i) {
    // Source position in whole frames and a fraction, kept exact in integers.
    const int64_t scaled = i * fromRate;
    const int64_t frame = scaled / toRate;
    const float fraction = static_cast<float>(scaled % toRate) / static_cast<float>(toRate);
    const int64_t next = std::min(frame + 1, inFrames - 1);
    float sides[2];
    for (int side = 0; side < 2; ++side) {
      const float a = at(frame, side);
      const float b = at(next, side);
      sides[side] = a + (b - a) * fraction;
    }
    pcm.append(sides[0], sides[1]);
  }
}

// Decodes the whole stream, keeping the samples only when keep is true; null and the reason as
// decodeVorbis gives them.
std::shared_ptr<PcmBuffer> decode(VorbisFile& file, size_t size, bool keep, std::string& reason, int32_t maxSeconds) {
  // A few bytes of packets can claim hours of silence: stop before the memory runs out.
  const int64_t maxFrames = static_cast<int64_t>(file.rate()) * std::max(maxSeconds, 0);
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sourceRate = file.rate();
  pcm->title = file.comment("TITLE");
  pcm->artist = file.comment("ARTIST");
  // The stream's own length, when it tells one, saves growing the buffer by doubling (which at
  // its last step holds half as much again beside the samples). A forged length reserves little:
  // real Vorbis decodes to far fewer than 32 frames per byte.
  if (const int64_t stated = file.statedFrames(); keep && stated > 0)
    pcm->samples.reserve(static_cast<size_t>(std::min({stated, maxFrames, static_cast<int64_t>(size) * 32})) * 2);
  int64_t frames = 0;
  for (;;) {
    float** planes = nullptr;
    int right = 0;
    const long got = file.read(4096, planes, right);
    if (got == 0) break;
    if (got < 0) {
      reason = "its audio data is broken";
      return nullptr;
    }
    if (frames + got > maxFrames) {
      reason = "it lasts longer than " + std::to_string(maxSeconds) + " seconds";
      return nullptr;
    }
    frames += got;
    if (keep)
      for (long i = 0; i < got; ++i) pcm->append(planes[0][i], planes[right][i]);
  }
  pcm->sourceFrames = frames;
  return pcm;
}

} // namespace

std::shared_ptr<PcmBuffer> decodeVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason,
                                        int32_t maxSeconds) {
  return loadVorbis(data, size, targetRate, reason, -1, maxSeconds);
}

std::shared_ptr<PcmBuffer> loadVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason,
                                      int64_t streamFrames, int32_t maxSeconds) {
  VorbisFile file;
  if (!file.open(data, size, reason)) return nullptr;
  // The stated length only chooses the way; a forged one at worst streams a short sound.
  const bool stream = streamFrames >= 0 && file.rate() == targetRate && file.statedFrames() >= streamFrames;
  auto pcm = decode(file, size, !stream, reason, maxSeconds);
  if (!pcm) return nullptr;
  if (stream) {
    pcm->encoded = std::make_shared<const std::vector<uint8_t>>(data, data + size);
    pcm->streamedFrames = pcm->sourceFrames;
  } else {
    resample(*pcm, pcm->sourceRate, targetRate);
  }
  return pcm;
}

} // namespace backend::audio
