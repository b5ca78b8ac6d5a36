#pragma once
// One font file opened by FreeType: its metrics in font units, unhinted advances and anti-aliased
// grey glyph images, cached per size and style. Bad bytes give no face and a reason, never an
// exception.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace backend::freetype {

struct FaceMetrics {
  int32_t numGlyphs = 0;
  int32_t unitsPerEm = 0;
  int32_t ascender = 0;
  int32_t descender = 0;  // negative below the baseline
  int32_t height = 0;
  int32_t underlinePosition = 0;
  int32_t underlineThickness = 0;
};

// Coverage 0…255, rows top to bottom; the image's top-left corner lies at (pen x + left,
// baseline − top).
struct GlyphImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
  std::vector<uint8_t> coverage;
};

class FontFace {
public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Opens TrueType or OpenType bytes, which the face keeps alive; faceIndex picks a face of a
  // collection (.ttc).
  static std::shared_ptr<FontFace> fromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* reason,
                                             int32_t faceIndex = 0);

  const FaceMetrics& metrics() const { return metrics_; }
  // The name table's family and full names ("" when absent).
  const std::string& familyName() const { return familyName_; }
  const std::string& fullName() const { return fullName_; }
  // Whether the font maps the code point to a glyph of its own (not its missing glyph).
  bool hasGlyph(char32_t codePoint) const;
  // The unhinted advance of the code point's glyph in font units (the missing glyph's for unknown
  // code points).
  int32_t advanceUnits(char32_t codePoint) const;
  // The glyph at an em size of sizePx pixels; bold thickens the outline by sizePx / 24, italic
  // shears it by 0.2. Cached; the reference holds until the next call.
  const GlyphImage& glyph(char32_t codePoint, double sizePx, bool bold, bool italic) const;

  // A glyph wider or taller than this many ems (and 64 pixels) is drawn as nothing.
  static constexpr int32_t kMaxGlyphEms = 8;

  // The cache keeps the glyphs used lately, about this many bytes of them: texts that go through
  // many sizes do not keep every size for ever.
  static constexpr size_t kGlyphCacheBytes = 4 << 20;
  size_t cachedGlyphBytes() const { return recentBytes_ + olderBytes_; }

private:
  FontFace() = default;
  static std::shared_ptr<FontFace> open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* reason,
                                        int32_t faceIndex);
  using GlyphKey = std::tuple<char32_t, double, bool, bool>;
  GlyphImage& render(const GlyphKey& key) const;  // into the recent generation

  struct Native;  // FreeType's library and face
  std::unique_ptr<Native> native_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  FaceMetrics metrics_;
  std::string familyName_;
  std::string fullName_;
  mutable std::unordered_map<char32_t, int32_t> advances_;
  using GlyphMap = std::map<GlyphKey, GlyphImage>;
  // Two generations: when the recent one is full it becomes the older one and the older one goes;
  // a glyph found among the older ones moves back to the recent ones.
  mutable GlyphMap recent_;
  mutable GlyphMap older_;
  mutable size_t recentBytes_ = 0;
  mutable size_t olderBytes_ = 0;
};

} // namespace backend::freetype
