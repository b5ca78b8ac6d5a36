#include "backend/png/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace backend::png {

namespace {
void fail(png_image& image, std::string* reason, const char* fallback) {
  if (reason) *reason = image.message[0] ? image.message : fallback;
  png_image_free(&image);
}

size_t& pixelBytesTaken() {
  thread_local size_t taken = 0;
  return taken;
}

uint32_t bigEndian(const uint8_t* at) {
  return (uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) | (uint32_t(at[2]) << 8) | at[3];
}

// Deflate gives at most 1032 bytes for each byte it reads, so a header claiming more pixels than
// the file's compressed image data can hold is refused before the image is allocated (a 68-byte
// file claiming 8192 x 8192 would take 256 MiB). A chunk counts only the bytes the file holds:
// one claiming 64 MiB in a 61-byte file would pass otherwise. libpng has read the IHDR chunk
// already; its bit depth and colour type give the bits of one pixel. It need not be the file's
// first chunk: libpng lets an unknown ancillary chunk come before it.
bool holdsItsPixels(std::span<const uint8_t> bytes, uint32_t width, uint32_t height, std::string* reason) {
  uint64_t bitsPerPixel = 0, compressed = 0;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint64_t length = bigEndian(&bytes[at]);
    if (std::memcmp(&bytes[at + 4], "IDAT", 4) == 0) compressed += std::min<uint64_t>(length, bytes.size() - at - 12);
    if (std::memcmp(&bytes[at + 4], "IHDR", 4) == 0 && bitsPerPixel == 0 && length >= 13 && at + 8 + 13 <= bytes.size()) {
      const uint8_t depth = bytes[at + 16], colourType = bytes[at + 17];
      bitsPerPixel = uint64_t(depth) * (colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1);
    }
    at += 12 + length;
  }
  // No IHDR of its own found: counted as the widest pixels, so nothing is taken on trust.
  if (bitsPerPixel == 0) bitsPerPixel = 64;
  const uint64_t needed = (uint64_t(width) * height * bitsPerPixel + 7) / 8;
  const uint64_t mostInflated = compressed * 1032 + 1032;
  if (needed <= mostInflated) return true;
  if (reason)
    *reason = "PNG size " + std::to_string(width) + " x " + std::to_string(height) + " needs " + std::to_string(needed) +
              " bytes of pixel data; its " + std::to_string(compressed) + " compressed bytes hold at most " +
              std::to_string(mostInflated);
  return false;
}
} // namespace

std::optional<RgbaImage> decode(std::span<const uint8_t> bytes, std::string* reason) {
  pixelBytesTaken() = 0;
  static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static constexpr uint8_t end[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  if (bytes.size() < sizeof signature || std::memcmp(bytes.data(), signature, sizeof signature) != 0) {
    if (reason) *reason = "not a PNG file";
    return std::nullopt;
  }
  // libpng stops reading after the last row, so a file cut after its pixel
  // data would pass; a whole file ends with the IEND chunk.
  if (bytes.size() < sizeof signature + sizeof end ||
      std::memcmp(bytes.data() + bytes.size() - sizeof end, end, sizeof end) != 0) {
    if (reason) *reason = "truncated PNG file (no IEND chunk at its end)";
    return std::nullopt;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    fail(image, reason, "unreadable PNG header");
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > maxImageSide || image.height > maxImageSide) {
    if (reason) *reason = "PNG size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                          " is outside 1 ... " + std::to_string(maxImageSide);
    png_image_free(&image);
    return std::nullopt;
  }
  if (!holdsItsPixels(bytes, image.width, image.height, reason)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;  // straight alpha: libpng premultiplies only linear formats
  RgbaImage out;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  pixelBytesTaken() = PNG_IMAGE_SIZE(image);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    fail(image, reason, "corrupt PNG data");
    return std::nullopt;
  }
  png_image_free(&image);
  return out;
}

size_t _pixelBytesTaken() { return pixelBytesTaken(); }

std::optional<std::vector<uint8_t>> encode(int32_t width, int32_t height, std::span<const uint8_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

} // namespace backend::png
