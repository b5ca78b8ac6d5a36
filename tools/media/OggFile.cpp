/*
 * Encodes interleaved float samples as an Ogg Vorbis stream in memory. encodeOgg builds one
 * OggWriter per call: the constructor sets up the libvorbis and libogg state, and encode sends the
 * headers, then chunks of frames that become blocks, packets and pages, and at last an end mark
 * and a flush. The finished pages gather in bytes_.
 */
#include "media/OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace media {

namespace {

class OggWriter {
public:
  OggWriter(const Pcm& pcm, float quality, uint32_t serial) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, pcm.channels, pcm.rate, quality) != 0) {
      // The destructor does not run when the constructor throws, so info_ is released here.
      vorbis_info_clear(&info_);
      throw std::runtime_error("Vorbis encoder refuses the channel count, rate or quality");
    }
    vorbis_comment_init(&comment_);
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, static_cast<int>(serial));
  }
  ~OggWriter() {
    // Reverse order of set-up: block_ refers to dsp_, and dsp_ to info_, so the users go first.
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  OggWriter(const OggWriter&) = delete;
  OggWriter& operator=(const OggWriter&) = delete;

  // Works once per writer, as it ends the stream and moves bytes_ out. pcm must be the one given
  // to the constructor, which fixed the channel count.
  std::vector<uint8_t> encode(const Pcm& pcm) {
    writeHeaders();
    const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
    constexpr size_t kChunk = 1024;
    for (size_t start = 0; start < frames; start += kChunk) {
      // 2500 frames go in as 1024, 1024 and 452.
      const size_t count = std::min(kChunk, frames - start);
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
      for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buffer[c][i] = pcm.samples[(start + i) * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
      vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
      drainBlocks();
    }
    // A count of zero marks the end of the input; the encoder then releases what it still holds
    // back.
    vorbis_analysis_wrote(&dsp_, 0);
    drainBlocks();
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) append(page);
    return std::move(bytes_);
  }

private:
  void writeHeaders() {
    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own, as players expect.
    while (ogg_stream_flush(&stream_, &page) != 0) append(page);
  }

  void drainBlocks() {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      // A block need not yield exactly one packet, nor a packet one page, so both are drained in
      // loops; what pageout keeps is flushed at the end of encode.
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
      }
    }
  }

  void append(const ogg_page& page) {
    // The page points into memory that stream_ reuses later, so it is copied at once.
    bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
    bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  std::vector<uint8_t> bytes_;
};

} // namespace

std::vector<uint8_t> encodeOgg(const Pcm& pcm, float quality, uint32_t serial) {
  OggWriter writer(pcm, quality, serial);
  return writer.encode(pcm);
}

} // namespace media
