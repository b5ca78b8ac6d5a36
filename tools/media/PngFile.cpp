/*
 * Encodes a canvas as a PNG in memory with two calls of libpng's simplified writer, one for the
 * size and one for the bytes.
 */
#include "media/PngFile.h"

#include <png.h>

#include <stdexcept>

namespace media {

std::vector<uint8_t> encodePng(const Canvas& canvas) {
  const std::vector<uint8_t> pixels = canvas.rgba8();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The null buffer asks for the size only; row stride 0 means tightly packed rows, as rgba8
  // delivers them.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG size: ") + image.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error(std::string("PNG encoding: ") + image.message);
  out.resize(size);
  return out;
}

} // namespace media
