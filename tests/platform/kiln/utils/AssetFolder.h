#pragma once
// A throw-away asset root: manifest/<name>.json and files under it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kiln/graphics/Image.h"
#include "runtime/Make.h"

namespace testing_assets {

class AssetFolder {
public:
  AssetFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozmira-assets-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    root_ += "/";
  }
  ~AssetFolder() { std::filesystem::remove_all(root_); }

  const std::string& root() const { return root_; }
  std::string manifestPath(const std::string& name = "default") const { return root_ + "manifest/" + name + ".json"; }

  void write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path path = root_ + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  void writeManifest(const std::string& json, const std::string& name = "default") const {
    write("manifest/" + name + ".json", json);
  }
  // A PNG of a given size, every pixel the same RGBA colour; answers its bytes.
  std::string writePng(const std::string& relative, int32_t width, int32_t height, int32_t rgba = 0x336699FF) const {
    auto image = runtime::make<kiln::graphics::Image>(nullptr, 0, 0, width, height, runtime::Dyn(rgba));
    auto png = image->encode();
    const std::string bytes(png->begin(), png->end());
    write(relative, bytes);
    return bytes;
  }

  // A PNG of pseudo-random pixels, which hardly compress: a large file from a small picture.
  // Answers its bytes.
  std::string writeNoisePng(const std::string& relative, int32_t width, int32_t height) const {
    auto buffer = std::make_shared<kiln::graphics::ImageBuffer>();
    buffer->width = width;
    buffer->height = height;
    buffer->data.resize(size_t(width) * size_t(height) * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : buffer->data) byte = uint8_t((state = state * 1103515245u + 12345u) >> 23);
    auto png = runtime::make<kiln::graphics::Image>(buffer)->encode();
    const std::string bytes(png->begin(), png->end());
    write(relative, bytes);
    return bytes;
  }

private:
  std::string root_;
};

} // namespace testing_assets
