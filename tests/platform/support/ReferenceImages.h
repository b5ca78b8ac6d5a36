#pragma once
// Committed reference pictures for pixel tests: paths under the source tree (OZMIRA_SOURCE_DIR,
// set by ctest), PNG reading and writing, and a per-channel comparison that reports the first
// differing pixels. OZMIRA_UPDATE_REFERENCES=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/png/PngCodec.h"
#include "lumo/display/BitmapData.h"
#include "platform/backend/gl/GlTestContext.h"
#include "runtime/Make.h"

namespace support {

// `relative` from the root of the source tree.
inline std::string referencePath(const std::string& relative) {
  const char* source = std::getenv("OZMIRA_SOURCE_DIR");
  return std::string(source ? source : ".") + "/" + relative;
}

inline std::shared_ptr<lumo::display::BitmapData> readPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto image = backend::png::decode(bytes);
  if (!image) return nullptr;
  auto bitmap = runtime::make<lumo::display::BitmapData>(image->width, image->height, true, 0u);
  for (int32_t y = 0; y < image->height; y++)
    for (int32_t x = 0; x < image->width; x++) {
      const uint8_t* p = &image->pixels[(static_cast<size_t>(y) * image->width + x) * 4];
      bitmap->setPixel32(x, y, uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
  return bitmap;
}

inline void writePng(const std::string& path, const lumo::display::BitmapData& frame) {
  std::vector<uint8_t> rgba;
  for (int32_t y = 0; y < frame.get_height(); y++)
    for (int32_t x = 0; x < frame.get_width(); x++) {
      uint32_t argb = frame.getPixel32(x, y);
      rgba.insert(rgba.end(), {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)});
    }
  auto bytes = backend::png::encode(frame.get_width(), frame.get_height(), rgba);
  ASSERT_TRUE(bytes);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                              static_cast<std::streamsize>(bytes->size()));
}

inline std::string hex(uint32_t argb) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", argb);
  return text;
}

// Counts the pixels further than `tolerance` per channel apart and reports the first few.
inline int countDifferences(const std::string& what, const lumo::display::BitmapData& actual,
                            const lumo::display::BitmapData& expected, int tolerance, int report = 8) {
  EXPECT_EQ(actual.get_width(), expected.get_width()) << what;
  EXPECT_EQ(actual.get_height(), expected.get_height()) << what;
  int count = 0;
  for (int32_t y = 0; y < expected.get_height(); y++)
    for (int32_t x = 0; x < expected.get_width(); x++) {
      uint32_t a = actual.getPixel32(x, y), b = expected.getPixel32(x, y);
      if (gltest::channelDistance(a, b) <= tolerance) continue;
      if (count++ < report)
        ADD_FAILURE() << what << " at (" << x << ", " << y << "): " << hex(a) << ", expected " << hex(b);
    }
  return count;
}

// The committed picture at `relative`; the software frame is written there first when asked to update.
inline std::shared_ptr<lumo::display::BitmapData> reference(const std::string& relative,
                                                            const lumo::display::BitmapData& software) {
  std::string path = referencePath(relative);
  if (std::getenv("OZMIRA_UPDATE_REFERENCES")) writePng(path, software);
  auto expected = readPng(path);
  EXPECT_TRUE(expected) << "no reference picture " << path << " (run through ctest, or set OZMIRA_SOURCE_DIR)";
  return expected;
}

} // namespace support
