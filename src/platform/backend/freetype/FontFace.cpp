/*
 * Turns font bytes into metrics, advances and grey glyph images through FreeType. open() builds
 * the face and reads its names and metrics once; later calls load glyphs from the same face.
 * glyph() looks in the recent cache, then the older one, and only then has render() draw. The
 * const methods that load glyphs still write the caches and FreeType's single glyph slot, so calls
 * on one face must not overlap.
 */
#include "backend/freetype/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <cmath>

#include "runtime/Number.h"
#include "runtime/Utf16.h"

namespace backend::freetype {

// Frees the face before the library that made it; either may be null after a failed open.
struct FontFace::Native {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Native() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

// The name table's record nameId, from a Windows Unicode or a Macintosh Roman entry.
std::string sfntName(FT_Face face, FT_UShort nameId) {
  std::string mac;
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId) continue;
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
      std::u16string units;  // UTF-16BE
      // Two bytes make one unit, high byte first: 0x00 0x41 gives U+0041. A stray last byte is
      // left out.
      for (FT_UInt k = 0; k + 1 < name.string_len; k += 2)
        units += static_cast<char16_t>(name.string[k] << 8 | name.string[k + 1]);
      return runtime::utf16::toWellFormedUtf8(runtime::utf16::toUtf8(units));  // a lone half: U+FFFD
    }
    // Kept only as a fallback: a Microsoft record found later in the table still wins.
    if (name.platform_id == TT_PLATFORM_MACINTOSH && mac.empty())
      mac.assign(reinterpret_cast<const char*>(name.string), name.string_len);
  }
  return runtime::utf16::fromOutside(mac);
}

size_t bytesOf(const GlyphImage& image) { return sizeof(GlyphImage) + image.coverage.size(); }

} // namespace

FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::fromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* reason,
                                               int32_t faceIndex) {
  if (!bytes || bytes->empty()) {
    if (reason) *reason = "no font data";
    return nullptr;
  }
  return open(std::move(bytes), reason, faceIndex);
}

std::shared_ptr<FontFace> FontFace::open(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* reason,
                                         int32_t faceIndex) {
  std::shared_ptr<FontFace> font(new FontFace());
  font->native_ = std::make_unique<Native>();
  Native& native = *font->native_;
  if (FT_Init_FreeType(&native.library) != 0) {
    if (reason) *reason = "FreeType could not start";
    return nullptr;
  }
  FT_Error error = FT_New_Memory_Face(native.library, bytes->data(), static_cast<FT_Long>(bytes->size()), faceIndex,
                                      &native.face);
  if (error != 0) {
    native.face = nullptr;
    if (reason) *reason = "not a font FreeType can read (error " + std::to_string(error) + ")";
    return nullptr;
  }
  FT_Face face = native.face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    if (reason) *reason = "not a scalable font";
    return nullptr;
  }
  // FreeType reads the bytes in place and does not copy them, so the face shares their ownership.
  font->bytes_ = std::move(bytes);
  font->metrics_ = {static_cast<int32_t>(face->num_glyphs), face->units_per_EM, face->ascender, face->descender,
                    face->height, face->underline_position, face->underline_thickness};
  font->familyName_ = face->family_name ? runtime::utf16::fromOutside(face->family_name) : "";
  font->fullName_ = sfntName(face, TT_NAME_ID_FULL_NAME);
  return font;
}

bool FontFace::hasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(native_->face, codePoint) != 0; }

int32_t FontFace::advanceUnits(char32_t codePoint) const {
  auto found = advances_.find(codePoint);
  if (found != advances_.end()) return found->second;
  FT_Face face = native_->face;
  int32_t advance = 0;
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // A glyph that does not load gets advance 0, which is cached like any other.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
    advance = static_cast<int32_t>(face->glyph->metrics.horiAdvance);
  advances_.emplace(codePoint, advance);
  return advance;
}

const GlyphImage& FontFace::glyph(char32_t codePoint, double sizePx, bool bold, bool italic) const {
  const GlyphKey key{codePoint, sizePx, bold, italic};
  if (auto found = recent_.find(key); found != recent_.end()) return found->second;
  if (auto found = older_.find(key); found != older_.end()) {
    // Moving the map node keeps the image where it is in memory, and the byte counts move with it,
    // so their sum stays the same.
    auto node = older_.extract(found);
    const size_t bytes = bytesOf(node.mapped());
    olderBytes_ -= bytes;
    recentBytes_ += bytes;
    return recent_.insert(std::move(node)).position->second;
  }
  // At 2 MiB, half the limit, the recent images become the older ones and the previous older ones
  // are freed. This comes before render(), so the new image lands in the fresh generation.
  if (recentBytes_ >= kGlyphCacheBytes / 2) {
    older_ = std::move(recent_);
    recent_.clear();
    olderBytes_ = recentBytes_;
    recentBytes_ = 0;
  }
  GlyphImage& image = render(key);
  recentBytes_ += bytesOf(image);
  return image;
}

GlyphImage& FontFace::render(const GlyphKey& key) const {
  const auto [codePoint, sizePx, bold, italic] = key;
  // The empty entry goes in first, so a glyph that fails at any step below is cached as empty and
  // not tried again while it stays cached.
  GlyphImage& image = recent_[key];
  FT_Face face = native_->face;
  // FreeType sizes are in 1/64 pixel: 12.5 becomes 800. At 72 dpi a point is one pixel.
  FT_F26Dot6 size = runtime::toInt(std::round(sizePx * 64));
  if (size <= 0 || FT_Set_Char_Size(face, 0, size, 72, 72) != 0) return image;
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return image;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return image;
  // At 24 pixels this is 64, one whole pixel.
  if (bold) FT_Outline_Embolden(&slot->outline, runtime::toInt(std::round(sizePx / 24 * 64)));
  if (italic) {
    // x grows by 0.2 of y, so a point 10 pixels above the baseline moves 2 to the right.
    FT_Matrix shear{0x10000, runtime::toInt(std::round(0.2 * 0x10000)), 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
  // A broken font can stretch one glyph over hundreds of ems, a bitmap of gigabytes: it stays empty.
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // At 20 pixels the limit is (8 * 20 + 64) * 64 = 14336, or 224 pixels.
  const double largest = (kMaxGlyphEms * sizePx + 64) * 64;  // in 26.6 pixels
  if (double(box.xMax) - double(box.xMin) > largest || double(box.yMax) - double(box.yMin) > largest) return image;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return image;
  const FT_Bitmap& bitmap = slot->bitmap;
  image.width = static_cast<int32_t>(bitmap.width);
  image.height = static_cast<int32_t>(bitmap.rows);
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.coverage.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int32_t row = 0; row < image.height; ++row) {
    // Rows lie pitch bytes apart, which can be more than the width, so each is copied alone.
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + image.width, image.coverage.begin() + static_cast<std::ptrdiff_t>(row) * image.width);
  }
  return image;
}

} // namespace backend::freetype
