/*
 * Opens an Ogg Vorbis stream held in memory through libvorbisfile and hands out its decoded float
 * frames. The library pulls its bytes through the read, seek and tell callbacks, which share one
 * cursor, the offset in memory_. Opening comes first: the other calls work on the decoder state
 * that it sets up.
 */
#include "backend/audio/VorbisFile.h"

#include <algorithm>
#include <cstring>

#include "backend/audio/VorbisDecoder.h"
#include "runtime/Utf16.h"

namespace backend::audio {

namespace {

using MemoryStream = VorbisFile::Memory;

size_t readMemory(void* target, size_t size, size_t count, void* source) {
  auto* stream = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  // Only whole items count: with 10 bytes left and items of 4, two are copied and the offset moves
  // by 8. At the end this is 0, which the library takes as the end of the data.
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
  // A target equal to the size is allowed, since the library seeks to the end to learn the
  // stream's length.
  if (target < 0 || target > static_cast<ogg_int64_t>(stream->size)) return -1;
  stream->offset = static_cast<size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->offset); }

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

VorbisFile::~VorbisFile() {
  if (open_) ov_clear(&file_);
}

bool VorbisFile::open(const uint8_t* data, size_t size, std::string& reason) {
  memory_ = {data, data ? size : 0, 0};
  // No close callback: the bytes belong to the caller. The library keeps the address of memory_,
  // so this object must stay where it is.
  const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  if (const int opened = ov_open_callbacks(&memory_, &file_, nullptr, 0, callbacks); opened != 0) {
    reason = describeError(opened);
    return false;
  }
  // Set before the checks below, so the destructor frees the decoder even when they refuse the
  // stream.
  open_ = true;
  const vorbis_info* info = ov_info(&file_, -1);
  if (!info || info->channels < 1) {
    reason = "its Vorbis header is broken";
    return false;
  }
  if (info->rate < kMinRate || info->rate > kMaxRate) {
    reason = "its sample rate of " + std::to_string(info->rate) + " Hz is outside " + std::to_string(kMinRate) +
             " to " + std::to_string(kMaxRate) + " Hz";
    return false;
  }
  rate_ = static_cast<int32_t>(info->rate);
  channels_ = info->channels;
  return true;
}

int64_t VorbisFile::statedFrames() {
  const ogg_int64_t frames = ov_pcm_total(&file_, -1);
  return frames > 0 ? frames : -1;
}

std::string VorbisFile::comment(const char* tag) {
  vorbis_comment* comments = ov_comment(&file_, -1);
  const char* value = comments ? vorbis_comment_query(comments, tag, 0) : nullptr;
  return value ? runtime::utf16::fromOutside(value) : "";  // the file's bytes
}

long VorbisFile::read(int frames, float**& planes, int& right) {
  int section = 0;
  for (;;) {
    const long got = ov_read_float(&file_, &planes, frames, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream: keep what follows
    if (got > 0) {
      // A chained stream may change its channel count from one section to the next.
      const vorbis_info* current = ov_info(&file_, section);
      // For mono, right is 0, so planes[right] is the left plane again and callers need no special
      // case.
      right = (current ? current->channels : channels_) > 1 ? 1 : 0;
    }
    return got;
  }
}

bool VorbisFile::seek(int64_t frame) { return ov_pcm_seek(&file_, frame) == 0; }

} // namespace backend::audio
