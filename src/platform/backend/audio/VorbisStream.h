#pragma once
// One voice's decoder of a streamed sound: a window of at most kWindow frames ahead of the play
// position, refilled from the Ogg data as the mixer reads on, with an exact seek for a start
// time and each loop. Its frames are the ones decodeVorbis gives for the same data. Data that
// breaks off mid-stream gives silence from there on and counts as broken.
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/audio/PcmBuffer.h"
#include "backend/audio/VorbisFile.h"

namespace backend::audio {

class VorbisStream {
public:
  static constexpr int kWindow = 4096;

  // A streamed sound (pcm->streamed()) read from frame on.
  VorbisStream(std::shared_ptr<const PcmBuffer> pcm, int64_t frame);

  // The frames from frame on, interleaved; count gets how many follow there (at least one
  // while frame is inside the sound).
  const int16_t* at(int64_t frame, int64_t& count);
  bool broken() const { return broken_; }

private:
  void fill(int64_t frame);  // the window from frame on

  std::shared_ptr<const PcmBuffer> pcm_;
  VorbisFile file_;
  std::vector<int16_t> window_;  // frames windowStart_ … windowStart_ + window_.size() / 2
  int64_t windowStart_ = 0;
  int64_t decoderFrame_ = 0;  // where the decoder reads next
  bool broken_ = false;
};

} // namespace backend::audio
