#pragma once
// A decoded picture: 8-bit RGBA with straight alpha, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Callback.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"
#include "runtime/Resource.h"

namespace kiln::graphics {

struct ImageBuffer {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> data;  // width * height * 4 bytes: R, G, B, A
};

class Image : public runtime::Object {
  friend runtime::Access;

protected:
  Image() = default;

public:
  // All optional. A buffer is adopted; otherwise a positive width and height
  // make a buffer filled with color (0xRRGGBBAA, default transparent black).
  // type is accepted for the callers that pass it and changes nothing.
  void init(std::shared_ptr<ImageBuffer> buffer = nullptr, int32_t offsetX = 0, int32_t offsetY = 0,
            int32_t width = -1, int32_t height = -1, runtime::Dyn color = nullptr, runtime::Dyn type = nullptr);

  std::shared_ptr<ImageBuffer> buffer;  // null until pixels exist
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t width = 0;
  int32_t height = 0;
  // A new image from PNG bytes, or null.
  static std::shared_ptr<Image> fromBytes(const std::shared_ptr<runtime::Bytes>& bytes);
  // Why the last decode on this thread failed ("" after a success).
  static const std::string& lastError();

  // The pixels as a PNG file (for tests and tools); null without pixels.
  std::shared_ptr<runtime::Bytes> encode() const;

  // State below is read by tests and friends; not part of the interface.
  // Decodes PNG bytes into this image at once; onComplete runs with it on success.
  // False (and the image unchanged) for null or undecodable bytes.
  bool _fromBytes(const std::shared_ptr<runtime::Bytes>& bytes,
                   const runtime::Callback<void(std::shared_ptr<Image>)>& onComplete = nullptr);
};

} // namespace kiln::graphics
