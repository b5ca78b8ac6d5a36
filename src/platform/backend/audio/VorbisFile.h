#pragma once
// An Ogg Vorbis stream read from bytes in memory, checked as every decode here needs it: a
// readable header, one or more channels and a rate sound cards use. Reads give the frames of the
// first two channels (mono on both sides); seeks are to the exact frame.
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace backend::audio {

class VorbisFile {
public:
  VorbisFile() = default;
  VorbisFile(const VorbisFile&) = delete;
  VorbisFile& operator=(const VorbisFile&) = delete;
  ~VorbisFile();

  // False and the reason when the bytes do not open; the bytes must outlive the file.
  bool open(const uint8_t* data, size_t size, std::string& reason);
  bool isOpen() const { return open_; }
  int32_t rate() const { return rate_; }
  int64_t statedFrames();  // the length the stream claims, -1 when it claims none
  std::string comment(const char* tag);  // "" when absent

  // Up to `frames` frames: planes[0][i] and planes[right][i]. 0 at the end; a negative count when
  // the audio data is broken. Gaps in the stream are skipped.
  long read(int frames, float**& planes, int& right);
  bool seek(int64_t frame);  // false when the stream cannot seek there

  struct Memory {  // what the decoder's read, seek and tell callbacks work on
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
  };

private:
  Memory memory_;
  OggVorbis_File file_{};
  bool open_ = false;
  int32_t rate_ = 0;
  int channels_ = 0;
};

} // namespace backend::audio
