/*
 * Serves 16-bit stereo frames of an encoded sound from a small window decoded on demand. A
 * position outside the window makes at() call fill(), which seeks only if the decoder is not
 * already there, then reads until the window is full or the data ends. Once broken_ is set nothing
 * is decoded again, and each refill gives silence.
 */
#include "backend/audio/VorbisStream.h"

#include <algorithm>
#include <string>

namespace backend::audio {

VorbisStream::VorbisStream(std::shared_ptr<const PcmBuffer> pcm, int64_t frame) : pcm_(std::move(pcm)) {
  window_.reserve(static_cast<size_t>(kWindow) * 2);
  std::string reason;
  broken_ = !pcm_->encoded || !file_.open(pcm_->encoded->data(), pcm_->encoded->size(), reason);
  decoderFrame_ = 0;
  fill(frame);
}

const int16_t* VorbisStream::at(int64_t frame, int64_t& count) {
  const int64_t windowEnd = windowStart_ + static_cast<int64_t>(window_.size() / 2);
  if (frame < windowStart_ || frame >= windowEnd) fill(frame);
  // With a window of 4096 frames from 1000 on, frame 5000 leaves 96.
  count = windowStart_ + static_cast<int64_t>(window_.size() / 2) - frame;
  // The pointer holds only until the next refill.
  return window_.data() + (frame - windowStart_) * 2;
}

void VorbisStream::fill(int64_t frame) {
  window_.clear();
  windowStart_ = frame;
  if (!broken_ && frame != decoderFrame_) {
    broken_ = !file_.seek(frame);
    decoderFrame_ = frame;
  }
  while (!broken_ && window_.size() < static_cast<size_t>(kWindow) * 2) {
    float** planes = nullptr;
    int right = 0;
    // One read may give fewer frames than asked, so only the rest of the window is requested.
    const long want = kWindow - static_cast<long>(window_.size() / 2);
    const long got = file_.read(static_cast<int>(want), planes, right);
    if (got <= 0) {
      // The end of the data, or it broke off. Only the sound's last frame is a true end.
      broken_ = got < 0 || decoderFrame_ < pcm_->frames();
      break;
    }
    for (long i = 0; i < got; ++i) {
      window_.push_back(PcmBuffer::quantize(planes[0][i]));
      window_.push_back(PcmBuffer::quantize(planes[right][i]));
    }
    decoderFrame_ += got;
  }
  if (window_.empty()) window_.assign(static_cast<size_t>(kWindow) * 2, 0);  // silence past a break
}

} // namespace backend::audio
