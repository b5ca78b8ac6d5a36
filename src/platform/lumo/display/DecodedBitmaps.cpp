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
  kiln::utils::AssetLibrary::setImagePreparer([forUpload](const kiln::graphics::Image& image) -> std::shared_ptr<runtime::Object> {
    auto bitmap = bitmapOfImage(image);
    if (bitmap && forUpload) bitmap->premultipliedTexels();
    return bitmap;
  });
}

} // namespace lumo::display
