#pragma once
// Holds large preloaded pictures on their decoding threads until opened: while it lives, the image
// preparer waits at the gate and then hands the decoded image to `then` (makes nothing without
// one). Going, it opens and takes the preparer away, so no thread is left waiting.
#include <future>
#include <memory>

#include "kiln/graphics/Image.h"
#include "kiln/utils/AssetLibrary.h"

namespace testing_assets {

class DecodeGate {
public:
  explicit DecodeGate(kiln::utils::AssetLibrary::ImagePreparer then = nullptr) {
    kiln::utils::AssetLibrary::setImagePreparer(
        [opened = opened_.get_future().share(), then](const kiln::graphics::Image& image,
                                                      const std::shared_ptr<runtime::Bytes>& file) -> std::shared_ptr<runtime::Object> {
          opened.wait();
          return then ? then(image, file) : nullptr;
        });
  }
  ~DecodeGate() {
    open();
    kiln::utils::AssetLibrary::setImagePreparer(nullptr);
  }
  DecodeGate(const DecodeGate&) = delete;
  DecodeGate& operator=(const DecodeGate&) = delete;

  void open() {
    if (open_) return;
    open_ = true;
    opened_.set_value();
  }

private:
  std::promise<void> opened_;
  bool open_ = false;
};

} // namespace testing_assets
