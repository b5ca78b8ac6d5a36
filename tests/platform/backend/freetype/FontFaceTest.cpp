#include <gtest/gtest.h>

#include <algorithm>

#include "backend/freetype/FontFace.h"
#include "lumo/text/Font.h"
#include "resources/EmbeddedResources.h"

namespace {

using backend::freetype::FontFace;
using backend::freetype::GlyphImage;

TEST(FontFace, TheGlyphCacheStaysBoundedAcrossManySizes) {
  resources::registerEmbeddedResources();
  auto face = lumo::text::Font::__faceFor(lumo::text::Font::DEFAULT_FONT);
  ASSERT_TRUE(face);
  const GlyphImage first = face->glyph(U'W', 20, false, false);
  ASSERT_GT(first.coverage.size(), 0u);
  size_t most = 0;
  for (int i = 0; i < 4000; ++i) {  // about 10 MiB of glyph images in all
    face->glyph(U'W', 20 + i * 0.025, false, i % 2 == 1);
    most = std::max(most, face->cachedGlyphBytes());
  }
  EXPECT_LE(most, FontFace::kGlyphCacheBytes + 64 * 1024);  // the bound and a glyph or two
  const GlyphImage& again = face->glyph(U'W', 20, false, false);  // made again alike
  EXPECT_EQ(again.width, first.width);
  EXPECT_EQ(again.top, first.top);
  EXPECT_EQ(again.coverage, first.coverage);
}

} // namespace
