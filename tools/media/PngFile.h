#pragma once
// PNG files of 8-bit RGBA pictures; the same picture gives the same bytes.
#include <cstdint>
#include <vector>

#include "media/Canvas.h"

namespace media {

std::vector<uint8_t> encodePng(const Canvas& canvas);

} // namespace media
