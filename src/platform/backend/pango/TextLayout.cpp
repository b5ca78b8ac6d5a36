#include "backend/pango/TextLayout.h"

#include <algorithm>
#include <set>

#include "backend/pango/PangoHandles.h"
#include "runtime/Utf16.h"

namespace backend::pango {

namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD";

int32_t pixelsUp(int units) { return (units + PANGO_SCALE - 1) / PANGO_SCALE; }

// Calls `each` with every glyph run of the layout, line by line. Read from the layout's own lines:
// the text is first laid out here, where Pango opens its fonts, and this call hands back nothing
// to free, so that the leak check's suppressions can name it (tests/lsan.supp).
template <typename Each>
void forEachRun(PangoLayout* layout, const Each& each) {
  for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next)
    for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run; run = run->next)
      each(*static_cast<const PangoGlyphItem*>(run->data));
}

// The item of the last run that draws the text's byte; null where none does.
const PangoItem* itemAt(PangoLayout* layout, size_t byte) {
  const PangoItem* found = nullptr;
  forEachRun(layout, [&](const PangoGlyphItem& run) {
    if (byte >= size_t(run.item->offset) && byte < size_t(run.item->offset + run.item->length)) found = run.item;
  });
  return found;
}
} // namespace

TextLayout::TextLayout(const BoxFonts& fonts, std::string text)
    : native_(std::make_unique<Native>()), text_(runtime::utf16::toWellFormedUtf8(text)) {
  native_->layout = pango_layout_new(fonts._native().context);
  pango_layout_set_font_description(native_->layout, fonts._native().font);
  pango_layout_set_wrap(native_->layout, PANGO_WRAP_WORD_CHAR);
  // Pango draws a hyphen where it breaks inside a word: a path broken so would not be the one on disk.
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
  pango_layout_set_attributes(native_->layout, attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_text(native_->layout, text_.data(), int(text_.size()));
  replaceMissing();
}

TextLayout::~TextLayout() = default;

// Pango draws a character no font has as a box of its hex digits; the box draws one glyph for
// each, as a desktop's dialogs do.
void TextLayout::replaceMissing() {
  std::set<size_t> at;  // bytes where such a character starts
  forEachRun(native_->layout, [&](const PangoGlyphItem& run) {
    for (int i = 0; i < run.glyphs->num_glyphs; ++i)
      if (run.glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) at.insert(size_t(run.item->offset + run.glyphs->log_clusters[i]));
  });
  if (at.empty()) return;
  std::string replaced;
  size_t from = 0;
  for (const size_t start : at) {
    const size_t length = std::max<size_t>(1, runtime::utf16::wellFormedLength(text_, start));
    const char32_t c = runtime::utf16::codePoints(std::string_view(text_).substr(start, length)).front();
    if (std::find(missing_.begin(), missing_.end(), c) == missing_.end()) missing_.push_back(c);
    replaced.append(text_, from, start - from).append(kReplacement);
    from = start + length;
  }
  text_ = replaced.append(text_, from);
  pango_layout_set_text(native_->layout, text_.data(), int(text_.size()));
}

void TextLayout::wrapTo(int32_t width) { pango_layout_set_width(native_->layout, std::max(1, width) * PANGO_SCALE); }

void TextLayout::keepWithin(int32_t height) {
  pango_layout_set_ellipsize(native_->layout, height > 0 ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_NONE);
  pango_layout_set_height(native_->layout, height > 0 ? height * PANGO_SCALE : -1);
}

void TextLayout::endWithin(int32_t width) {
  wrapTo(width);
  pango_layout_set_ellipsize(native_->layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_height(native_->layout, -1);
}

int32_t TextLayout::width() const {
  PangoRectangle logical;
  pango_layout_get_extents(native_->layout, nullptr, &logical);
  return pixelsUp(logical.width);
}

int32_t TextLayout::height() const {
  PangoRectangle logical;
  pango_layout_get_extents(native_->layout, nullptr, &logical);
  return pixelsUp(logical.height);
}

std::vector<TextLayout::Line> TextLayout::lines() const {
  std::vector<Line> lines;
  for (GSList* each = pango_layout_get_lines_readonly(native_->layout); each; each = each->next) {
    PangoLayoutLine* line = static_cast<PangoLayoutLine*>(each->data);
    PangoRectangle logical;
    pango_layout_line_get_extents(line, nullptr, &logical);
    lines.push_back({size_t(line->start_index), size_t(line->start_index + line->length), pixelsUp(logical.width)});
  }
  return lines;
}

bool TextLayout::givesWay() const { return pango_layout_is_ellipsized(native_->layout); }

TextLayout::Face TextLayout::_faceAt(size_t byte) const {
  const PangoItem* item = itemAt(native_->layout, byte);
  if (!item) return {};
  PangoFontDescription* described = pango_font_describe(item->analysis.font);
  const Face face{pango_font_description_get_family(described), int32_t(pango_font_description_get_weight(described)),
                  pango_font_description_get_style(described) == PANGO_STYLE_NORMAL};
  pango_font_description_free(described);
  return face;
}

int TextLayout::_levelAt(size_t byte) const {
  const PangoItem* item = itemAt(native_->layout, byte);
  return item ? item->analysis.level : -1;
}

} // namespace backend::pango
