#pragma once
// Bitmaps made of the platform's decoded pictures.
#include <memory>

#include "kiln/graphics/Image.h"
#include "lumo/display/BitmapData.h"

namespace lumo::display {

// A bitmap holding the picture's pixels; null for a picture without any.
std::shared_ptr<BitmapData> bitmapOfImage(const kiln::graphics::Image& image);

// From now on a large preloaded picture is made into a bitmap on the thread that decodes it; the
// first request for it takes that bitmap, so the frame that first shows it does not do that work.
// forUpload: the premultiplied copy a GPU uploads is made there too, and the bitmap may give its
// straight pixels up once the texture holds them (the kept file decodes them again when read).
// Without a GPU neither: a camera's buffer reads a sheet's frames from its straight pixels, and the
// copy would hold the whole sheet a second time.
void prepareBitmapsWhileDecoding(bool forUpload);

} // namespace lumo::display
