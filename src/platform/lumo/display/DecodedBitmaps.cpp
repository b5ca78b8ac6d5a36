#include "lumo/display/DecodedBitmaps.h"

#include "kiln/utils/AssetLibrary.h"
#include "runtime/Make.h"

namespace lumo::display {

std::shared_ptr<BitmapData> bitmapOfImage(const kiln::graphics::Image& image) {
  if (!image.buffer) return nullptr;
  auto bitmap = runtime::make<BitmapData>();
  bitmap->_fromRGBA(image.buffer->width, image.buffer->height, image.buffer->data.data());
  return bitmap;
}

void prepareBitmapsWhileDecoding(bool forUpload) {
  kiln::utils::AssetLibrary::setImagePreparer(
      [forUpload](const kiln::graphics::Image& image,
                  const std::shared_ptr<runtime::Bytes>& file) -> std::shared_ptr<runtime::Object> {
        auto bitmap = bitmapOfImage(image);
        if (!bitmap || !forUpload) return bitmap;
        bitmap->premultipliedTexels();
        // Once the texture holds them, the pixels are the file's to give again, should a CPU
        // read ask for them (getPixel, a draw from the bitmap on the CPU, a change).
        bitmap->_setRemake([file] {
          auto again = kiln::graphics::Image::fromBytes(file);
          return again && again->buffer ? std::move(again->buffer->data) : std::vector<uint8_t>{};
        });
        return bitmap;
      });
}

} // namespace lumo::display
