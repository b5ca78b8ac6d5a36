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

// Null and the reason when the bytes are not a readable Ogg Vorbis stream.
std::shared_ptr<PcmBuffer> decodeVorbis(const uint8_t* data, size_t size, int32_t targetRate, std::string& reason);

} // namespace backend::audio
