#include "backend/audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace backend::audio {

namespace {

struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

size_t readMemory(void* target, size_t size, size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (stream->size - stream->offset) / size);
  if (items > 0) std::memcpy(target, stream->data + stream->offset, items * size);
  stream->offset += items * size;
  return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(stream->offset);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(stream->size);
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(stream->size)) return -1;
  stream->offset = static_cast<size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->offset); }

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

const char* describeError(int code) {
  switch (code) {
  case OV_ENOTVORBIS: return "it is not Ogg Vorbis data";
  case OV_EVERSION: return "its Vorbis version is not supported";
  case OV_EBADHEADER: return "its Vorbis header is broken";
  case OV_EREAD: return "it cannot be read";
  default: return "it is not a readable Ogg Vorbis stream";
  }
}

} // namespace

std::shared_ptr<PcmBuffer> decodeVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason,
                                        int32_t maxSeconds) {
  MemoryStream stream{data, data ? size : 0, 0};
  OggVorbis_File file;
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  if (const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); opened != 0) {
    reason = describeError(opened);
    return nullptr;
  }
  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels < 1) {
    ov_clear(&file);
    reason = "its Vorbis header is broken";
    return nullptr;
  }
  if (info->rate < kMinRate || info->rate > kMaxRate) {
    reason = "its sample rate of " + std::to_string(info->rate) + " Hz is outside " + std::to_string(kMinRate) +
             " to " + std::to_string(kMaxRate) + " Hz";
    ov_clear(&file);
    return nullptr;
  }
  // A few bytes of packets can claim hours of silence: stop before the memory runs out.
  const size_t maxSamples = static_cast<size_t>(info->rate) * static_cast<size_t>(std::max(maxSeconds, 0)) * 2;
  const int channels = info->channels;
  auto pcm = std::make_shared<PcmBuffer>();
  pcm->sourceRate = static_cast<int32_t>(info->rate);
  if (vorbis_comment* comments = ov_comment(&file, -1)) {
    if (const char* title = vorbis_comment_query(comments, "TITLE", 0)) pcm->title = title;
    if (const char* artist = vorbis_comment_query(comments, "ARTIST", 0)) pcm->artist = artist;
  }
  std::vector<int16_t>& stereo = pcm->samples;
  // The stream's own length, when it tells one, saves growing the buffer by doubling (which at
  // its last step holds half as much again beside the samples). A forged length reserves little:
  // real Vorbis decodes to far fewer than 64 samples per byte.
  if (const ogg_int64_t frames = ov_pcm_total(&file, -1); frames > 0)
    stereo.reserve(std::min({static_cast<size_t>(frames) * 2, maxSamples, stream.size * 64}));
  int section = 0;
  for (;;) {
    float** planes = nullptr;
    const long got = ov_read_float(&file, &planes, 4096, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: keep what follows
    if (got < 0) {
      ov_clear(&file);
      reason = "its audio data is broken";
      return nullptr;
    }
    // A chained stream may change its channel count from one section to the next.
    const vorbis_info* current = ov_info(&file, section);
    const int right = (current ? current->channels : channels) > 1 ? 1 : 0;
    if (stereo.size() + static_cast<size_t>(got) * 2 > maxSamples) {
      ov_clear(&file);
      reason = "it lasts longer than " + std::to_string(maxSeconds) + " seconds";
      return nullptr;
    }
    for (long i = 0; i < got; ++i) pcm->append(planes[0][i], planes[right][i]);
  }
  ov_clear(&file);
  pcm->sourceFrames = pcm->frames();
  resample(*pcm, pcm->sourceRate, targetRate);
  return pcm;
}

} // namespace backend::audio
