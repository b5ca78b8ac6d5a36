/*
 * Decodes PNG and Ogg Vorbis bytes held in memory, giving an empty optional when they can't be
 * opened or, for a PNG, read. PNG goes through libpng's simplified interface; Ogg goes through
 * vorbisfile, whose callbacks walk a Reader over the caller's vector.
 */
#include "resources/Decoders.h"

#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace resources_test {

std::optional<Picture> decodePng(const std::vector<uint8_t>& bytes) {
  // The 8-byte signature and the 25-byte IHDR chunk make 33, so bytes 24 and 25, the stored bit
  // depth and colour type, can be read below.
  if (bytes.size() < 33) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // Set before PNG_IMAGE_SIZE, which depends on it. libpng converts to 8-bit RGBA whatever the
  // file holds, so the depth and colour type come from the raw header instead.
  image.format = PNG_FORMAT_RGBA;
  Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), bytes[24], bytes[25],
                  std::vector<uint8_t>(PNG_IMAGE_SIZE(image))};
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

namespace {

struct Reader {
  const std::vector<uint8_t>* bytes;
  size_t position;
};

size_t readBytes(void* out, size_t size, size_t count, void* source) {
  auto* reader = static_cast<Reader*>(source);
  const size_t wanted = size * count;
  // Can't wrap below zero, because reads and seeks keep position at or below the size.
  const size_t left = reader->bytes->size() - reader->position;
  const size_t taken = std::min(wanted, left);
  std::memcpy(out, reader->bytes->data() + reader->position, taken);
  reader->position += taken;
  return size == 0 ? 0 : taken / size;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* reader = static_cast<Reader*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader->position);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(reader->bytes->size());
  const ogg_int64_t target = base + offset;
  // The end itself is allowed, since vorbisfile seeks there to learn the length. With 100 bytes,
  // SEEK_END and −10 give 90; a refused seek leaves the position alone.
  if (target < 0 || target > static_cast<ogg_int64_t>(reader->bytes->size())) return -1;
  reader->position = static_cast<size_t>(target);
  return 0;
}

long tellBytes(void* source) { return static_cast<long>(static_cast<Reader*>(source)->position); }

} // namespace

std::optional<Audio> decodeOgg(const std::vector<uint8_t>& bytes) {
  Reader reader{&bytes, 0};
  OggVorbis_File file;
  // No close callback: the reader is a local and owns nothing.
  const ov_callbacks callbacks{readBytes, seekBytes, nullptr, tellBytes};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&file, -1);
  // Copied out now, because info belongs to file and goes with ov_clear.
  Audio audio{info->channels, info->rate, ov_pcm_total(&file, -1), {}};
  int section = 0;
  for (;;) {
    float** channels = nullptr;
    const long frames = ov_read_float(&file, &channels, 4096, &section);
    // Zero is the end and a negative value an error. Both stop the loop, so a damaged stream can
    // leave fewer samples than frames promises.
    if (frames <= 0) break;
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < audio.channels; ++c) audio.samples.push_back(channels[c][i]);
  }
  ov_clear(&file);
  return audio;
}

} // namespace resources_test
