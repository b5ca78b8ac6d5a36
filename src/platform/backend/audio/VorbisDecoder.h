#pragma once
// Whole-file Ogg Vorbis decoding from memory. Mono is spread to both sides,
// more than two channels keep the first two, and the result is resampled
// linearly to the mixer's rate.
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

// Null and the reason when the bytes are not a readable Ogg Vorbis stream, or one outside the
// rates or the length above.
std::shared_ptr<PcmBuffer> decodeVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason,
                                        int32_t maxSeconds = kMaxSeconds);

} // namespace backend::audio
