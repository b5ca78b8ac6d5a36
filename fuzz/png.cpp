// PNG decoding of any bytes: an image of the stated size, or a reason, and no more pixel memory
// than the bytes could fill. Chunk checksums are made right first, so that changed sizes, colour
// types and data reach the decoder.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/png/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const size_t length = size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | bytes[at + 3];
    if (length > bytes.size() - at - 12) break;
    const uLong crc = crc32(0, &bytes[at + 4], static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) bytes[at + 8 + length + size_t(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += length + 12;
  }
  std::string reason;
  const auto image = backend::png::decode(bytes, &reason);
  // Pixel memory is taken only for what the bytes can inflate to (1032 a byte), 32 RGBA bytes for
  // each byte of the smallest pixels (one bit of grey): never for what a chunk only claims.
  if (backend::png::_pixelBytesTaken() > 32 * (uint64_t(size) * 1032 + 1032)) std::abort();
  if (!image) return reason.empty() ? (std::abort(), 0) : 0;
  if (image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) std::abort();
  return 0;
}
