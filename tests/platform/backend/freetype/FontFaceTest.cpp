/*
 * Checks two limits of glyph rendering: the memory held by the glyph cache and the size of a
 * single glyph image. The cache test draws one letter of the default font at thousands of sizes.
 * The size test loads a seed font from disk, patches its units per em in memory and so scales the
 * same outline up to an extreme.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/freetype/FontFace.h"
#include "lumo/text/Font.h"
#include "resources/EmbeddedResources.h"

namespace {

using backend::freetype::FontFace;
using backend::freetype::GlyphImage;

TEST(FontFace, TheGlyphCacheStaysBoundedAcrossManySizes) {
  resources::registerEmbeddedResources();
  auto face = lumo::text::Font::_faceFor(lumo::text::Font::DEFAULT_FONT);
  ASSERT_TRUE(face);
  // A copy, so the comparison at the end does not depend on the cached image lasting through the
  // loop.
  const GlyphImage first = face->glyph(U'W', 20, false, false);
  ASSERT_GT(first.coverage.size(), 0u);
  size_t most = 0;
  for (int i = 0; i < 4000; ++i) {  // about 10 MiB of glyph images in all
    face->glyph(U'W', 20 + i * 0.025, false, i % 2 == 1);
    // The highest total is kept because evictions may have lowered it again by the end of the
    // loop.
    most = std::max(most, face->cachedGlyphBytes());
  }
  EXPECT_LE(most, FontFace::kGlyphCacheBytes + 64 * 1024);  // the bound and a glyph or two
  const GlyphImage& again = face->glyph(U'W', 20, false, false);  // made again alike
  EXPECT_EQ(again.width, first.width);
  EXPECT_EQ(again.top, first.top);
  EXPECT_EQ(again.coverage, first.coverage);
}

// The fuzzers' seed font (a box, "A" as a triangle of 500 × 700 units, the space) with another
// number of units per em.
std::shared_ptr<FontFace> seedFontWithUnitsPerEm(uint16_t unitsPerEm) {
  const char* source = std::getenv("OZMIRA_SOURCE_DIR");
  std::ifstream file(std::string(source ? source : ".") + "/fuzz/corpus/font/seed-sans.ttf", std::ios::binary);
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // A file that did not open gives an empty vector, so this catches it too, before the 12-byte
  // font header is read.
  if (bytes->size() < 12) {
    ADD_FAILURE() << "no seed font: run from the source folder or set OZMIRA_SOURCE_DIR";
    return nullptr;
  }
  const uint16_t tables = uint16_t((*bytes)[4] << 8 | (*bytes)[5]);
  // The table records follow the header, 16 bytes each, and start with a four-letter tag.
  for (size_t record = 12; record < 12 + 16u * tables; record += 16) {
    if (std::string(bytes->begin() + long(record), bytes->begin() + long(record) + 4) != "head") continue;
    // Bytes 8 to 11 of the record are the table's big-endian offset in the file. Units per em lie
    // 18 bytes into "head", also big-endian: 1000 is written as 03 E8.
    const size_t head = size_t((*bytes)[record + 8]) << 24 | size_t((*bytes)[record + 9]) << 16 |
                        size_t((*bytes)[record + 10]) << 8 | (*bytes)[record + 11];
    (*bytes)[head + 18] = uint8_t(unitsPerEm >> 8);
    (*bytes)[head + 19] = uint8_t(unitsPerEm);
  }
  std::string reason;
  auto face = FontFace::fromBytes(bytes, &reason);
  EXPECT_TRUE(face) << reason;
  return face;
}

TEST(FontFace, AGlyphOfManyEmsStaysEmpty) {
  auto sane = seedFontWithUnitsPerEm(1000);
  ASSERT_TRUE(sane);
  // 500 of 1000 units at 100 pixels per em are 50 pixels.
  EXPECT_EQ(sane->glyph(U'A', 100, false, false).width, 50);
  auto stretched = seedFontWithUnitsPerEm(16);  // "A" is 31 × 44 ems
  ASSERT_TRUE(stretched);
  // At 16 units per em and size 12 the triangle would be 375 × 525 pixels; the glyph comes back
  // empty instead.
  const GlyphImage& huge = stretched->glyph(U'A', 12, false, false);
  EXPECT_EQ(huge.width, 0);
  EXPECT_TRUE(huge.coverage.empty());
  EXPECT_GT(stretched->glyph(U'A', 0.5, false, false).width, 0);  // 22 pixels high at half a pixel per em: allowed
}

} // namespace
