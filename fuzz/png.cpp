// PNG decoding of any bytes: an image of the stated size, or a reason.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/png/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string reason;
  const auto image = backend::png::decode({data, size}, &reason);
  if (!image) return reason.empty() ? (std::abort(), 0) : 0;
  if (image->pixels.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4) std::abort();
  return 0;
}
