/*
 * Gives an image its pixels in one of three ways: adopting a buffer, filling a new one with a
 * single colour, or decoding PNG bytes; encode() turns them back into PNG. A decode leaves its
 * reason for failing in a text kept per thread, which lastError() hands out, so fromBytes() can
 * answer with a plain null.
 */
#include "kiln/graphics/Image.h"

#include "backend/png/PngCodec.h"
#include "runtime/Make.h"

namespace kiln::graphics {

namespace {
// lastError() returns a reference to this text, not a copy, so the next decode on the same thread
// changes what the caller sees.
std::string& errorText() {
  thread_local std::string text;
  return text;
}
} // namespace

void Image::init(std::shared_ptr<ImageBuffer> givenBuffer, int32_t givenOffsetX, int32_t givenOffsetY,
                 int32_t givenWidth, int32_t givenHeight, runtime::Dyn color, runtime::Dyn type) {
  Object::init();
  offsetX = givenOffsetX;
  offsetY = givenOffsetY;
  if (givenBuffer) {
    buffer = std::move(givenBuffer);
    // A positive size overrides the buffer's without touching its pixels, so the image and its
    // buffer may differ in size; encode() goes by the buffer's.
    width = givenWidth > 0 ? givenWidth : buffer->width;
    height = givenHeight > 0 ? givenHeight : buffer->height;
    return;
  }
  if (givenWidth <= 0 || givenHeight <= 0 || givenWidth > backend::png::maxImageSide ||
      givenHeight > backend::png::maxImageSide)
    return;
  buffer = std::make_shared<ImageBuffer>();
  buffer->width = width = givenWidth;
  buffer->height = height = givenHeight;
  const auto rgba = static_cast<uint32_t>(color.asInt());
  // Red is the highest byte: 0x11223380 gives 0x11, 0x22, 0x33, 0x80, which i % 4 then repeats for
  // the pixels.
  const uint8_t channels[4] = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                               static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
  buffer->data.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < buffer->data.size(); ++i) buffer->data[i] = channels[i % 4];
}

bool Image::_fromBytes(const std::shared_ptr<runtime::Bytes>& bytes,
                        const runtime::Callback<void(std::shared_ptr<Image>)>& onComplete) {
  if (!bytes) {
    errorText() = "no bytes";
    return false;
  }
  // Decoded into a local first, so that a failure returns before a field of the image has changed.
  auto decoded = backend::png::decode(*bytes, &errorText());
  if (!decoded) return false;
  errorText().clear();
  buffer = std::make_shared<ImageBuffer>();
  buffer->width = width = decoded->width;
  buffer->height = height = decoded->height;
  buffer->data = std::move(decoded->pixels);
  if (onComplete) onComplete(sharedAs<Image>());
  return true;
}

std::shared_ptr<Image> Image::fromBytes(const std::shared_ptr<runtime::Bytes>& bytes) {
  auto image = runtime::make<Image>();
  if (!image->_fromBytes(bytes)) return nullptr;
  return image;
}

const std::string& Image::lastError() { return errorText(); }

std::shared_ptr<runtime::Bytes> Image::encode() const {
  if (!buffer) return nullptr;
  auto png = backend::png::encode(buffer->width, buffer->height, buffer->data);
  if (!png) return nullptr;
  return std::make_shared<runtime::Bytes>(std::move(*png));
}

} // namespace kiln::graphics
