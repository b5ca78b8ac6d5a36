#pragma once
// Ogg Vorbis decoding from memory. Mono is spread to both sides, more than two channels keep the
// first two, and the result is resampled linearly to the mixer's rate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/audio/PcmBuffer.h"

namespace backend::audio {

// The sample rates SDL and Vorbis encoders really use, and the longest sound decoded whole.
constexpr int32_t kMinRate = 8000;
constexpr int32_t kMaxRate = 192000;
constexpr int32_t kMaxSeconds = 10 * 60;
// From this length on a sound at the mixer's rate is streamed rather than decoded whole: a minute
// of music is 10.6 MB of samples, its Ogg data one tenth of that.
constexpr int64_t kStreamFrames = 10 * 44100;

// The whole sound. Null and the reason when the bytes are not a readable Ogg Vorbis stream, or
// one outside the rates or the length above.
std::shared_ptr<PcmBuffer> decodeVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason,
                                        int32_t maxSeconds = kMaxSeconds);

// As decodeVorbis, but a sound of at least streamFrames frames at the target rate keeps a copy of
// the bytes instead of its samples, for VorbisStream to decode as it plays. It is decoded once
// here all the same, without keeping the samples: for its exact length and for the same reasons
// to refuse it.
std::shared_ptr<PcmBuffer> loadVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason,
                                      int64_t streamFrames = kStreamFrames, int32_t maxSeconds = kMaxSeconds);

} // namespace backend::audio
