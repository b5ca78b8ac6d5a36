#pragma once
// PNG through libpng's simplified API: any PNG in, 8-bit RGBA with straight
// alpha out. Failure is an empty result and a reason, never an exception.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace backend::png {

// Larger images are refused before any pixel memory is taken.
constexpr int32_t maxImageSide = 8192;

struct RgbaImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom, R G B A
};

// Decodes a whole PNG; on failure answers nothing and, when asked, why.
std::optional<RgbaImage> decode(std::span<const uint8_t> bytes, std::string* reason = nullptr);
// Encodes 8-bit RGBA pixels as a PNG file (for tests and tools); nothing for bad sizes.
std::optional<std::vector<uint8_t>> encode(int32_t width, int32_t height, std::span<const uint8_t> pixels);

// State below is read by tests and friends; not part of the interface.
// The bytes of pixel memory the last decode on this thread took; 0 when it was refused before.
size_t _pixelBytesTaken();

} // namespace backend::png
