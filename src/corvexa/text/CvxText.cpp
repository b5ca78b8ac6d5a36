/*
 * Renders a text field into the sprite's own bitmap, and does so lazily. Setters change the field
 * or its default format and raise _regen; drawing, measuring and frame calculation call
 * regenGraphic, which repaints only when the flag is up. A rebuild sizes the graphic, paints the
 * border copies, then the text with its format ranges on top. _formatAdjusted and _matrix are
 * scratch state shared by these steps, so their order matters. After destroy the field is null:
 * rebuilding does nothing, and setters that need the default format throw.
 */
#include "corvexa/text/CvxText.h"

#include <algorithm>
#include <string>
#include <utility>

#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/system/CvxAssets.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "lumo/text/Font.h"
#include "lumo/text/TextFieldAutoSize.h"
#include "lumo/utils/Assets.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Utf16.h"
#include "runtime/Warning.h"

namespace corvexa::text {

namespace {
// Whether the text field takes [begin, end) on a text of length units without a range error.
bool fitsText(int32_t begin, int32_t end, int32_t length) {
  // Widened to 64 bits so that b + 1 cannot overflow. On a text of 5 units, -1 and -1 mean 0 to 5,
  // and 3 and -1 mean the single unit 3 to 4.
  int64_t b = begin;
  int64_t e = end;
  if (b == -1) {
    b = 0;
    if (e == -1) e = length;
  } else if (e == -1) {
    e = b + 1;
  }
  // An empty range is accepted wherever it lies.
  if (b == e) return true;
  return b >= 0 && e >= 1 && e >= b && b < length && e <= length;
}

// Fits some text: false only for ranges that no text length could take.
bool fitsAnyText(int32_t begin, int32_t end) {
  if (begin < -1) return false;
  // With -1 as begin the range starts at 0, so an end of -1 or more can fit. Otherwise the end is
  // -1 or not before begin: 5 and -1 pass, 5 and 3 do not.
  if (begin == -1) return end >= -1;
  return end == -1 || end >= begin;
}
} // namespace

void CvxText::init(double x, double y, double fieldWidth, std::optional<std::string> initialText, int32_t size,
                   bool embeddedFont) {
  CvxSprite::init(x, y);

  std::string fieldText;
  if (!initialText || initialText->empty()) {
    // The field does not exist yet, so this only stores the text. text stays empty while the field
    // gets the single space.
    set_text("");
    fieldText = " ";  // one space still lays out one line
  } else {
    set_text(*initialText);
    fieldText = *initialText;
  }

  textField = runtime::make<lumo::text::TextField>();
  textField->set_selectable(false);
  textField->set_multiline(true);
  textField->set_wordWrap(true);
  // Needed before set_font, which throws when the field or the default format is missing.
  _defaultFormat = runtime::make<lumo::text::TextFormat>(std::nullopt, size, 0xFFFFFFu);
  set_font(system::CvxAssets::FONT_DEFAULT);
  _formatAdjusted = runtime::make<lumo::text::TextFormat>();
  textField->set_defaultTextFormat(_defaultFormat);
  textField->set_text(fieldText);
  set_fieldWidth(fieldWidth);
  // Comes after set_font, which always switches embedded fonts on; the caller's choice has to win.
  textField->set_embedFonts(embeddedFont);
  textField->set_sharpness(100);
  textField->set_height(10);
  set_allowCollisions(CvxObject::NONE);
  set_moves(false);
  drawFrame();
  shadowOffset = math::CvxPoint::get(1, 1);
}

void CvxText::destroy() {
  // Resetting the field first turns regenGraphic and calcFrame into no-ops for whatever the base
  // class does while it is destroyed.
  textField = nullptr;
  _font = std::nullopt;
  _defaultFormat = nullptr;
  _formatAdjusted = nullptr;
  shadowOffset = util::CvxDestroyUtil::put(shadowOffset);
  CvxSprite::destroy();
}

// Formats.

CvxText::Ptr CvxText::setFormat(std::optional<std::string> font, int32_t size, uint32_t color, CvxTextAlign alignment,
                                std::optional<CvxTextBorderStyle> style, uint32_t borderColor, bool embeddedFont) {
  const CvxTextBorderStyle border = style.value_or(CvxTextBorderStyle::NONE);
  // Without a name, an embedded font falls back to the default font, while a system font leaves
  // the current font and embedding as they are.
  if (embeddedFont) set_font(std::move(font));
  else if (font) set_systemFont(*font);
  set_size(size);
  set_color(color);
  if (alignment) set_alignment(alignment);
  set_borderStyle(border);
  set_borderColor(borderColor);
  // Border size and quality return to 1 on each call, so other values have to be set after
  // setFormat.
  set_borderSize(1);
  set_borderQuality(1);
  refreshDefaultFormat();
  return sharedAs<CvxText>();
}

CvxText::Ptr CvxText::addFormat(const CvxTextFormat::Ptr& format, int32_t start, int32_t end) {
  if (!fitsAnyText(start, end))
    runtime::warn(runtime::WarningArea::CorvexaText, "the format range " + std::to_string(start) + " … " + std::to_string(end) +
                                              " fits no text; it is never applied");
  _formatRanges.push_back(runtime::make<CvxTextFormatRange>(format, start, end));
  // Ordered by start because applyFormats stops at the first range that begins behind the text.
  // The sort is stable, so of two ranges with the same start the one added later is also applied
  // later.
  std::stable_sort(_formatRanges.begin(), _formatRanges.end(),
                   [](const CvxTextFormatRange::Ptr& left, const CvxTextFormatRange::Ptr& right) {
                     return left->range->start < right->range->start;
                   });
  _regen = true;
  return sharedAs<CvxText>();
}

CvxText::Ptr CvxText::removeFormat(const CvxTextFormat::Ptr& format, std::optional<int32_t> start,
                                   std::optional<int32_t> end) {
  // Runs backwards so that erasing an entry does not shift those still to be visited. An entry
  // added by a split starts behind the current one and is sorted in after it, so it is not visited
  // either.
  for (int32_t i = static_cast<int32_t>(_formatRanges.size()) - 1; i >= 0; i--) {
    // A copy of the pointer, not a reference into the vector: addFormat below may reallocate the
    // vector while range is still in use.
    const CvxTextFormatRange::Ptr formatRange = _formatRanges[static_cast<size_t>(i)];
    if (formatRange->format != format) continue;
    util::helpers::CvxRange<int32_t>& range = *formatRange->range;
    bool remove = true;
    // Without both bounds every range with this format goes. With them, only the overlap is cut
    // out: removing 3 to 6 from a range 0 to 10 leaves 0 to 3 and adds 6 to 10. A range wholly
    // inside the bounds is erased.
    if (start && end) {
      if (*start >= range.end || *end <= range.start) {
        remove = false;
      } else if (range.start < *start && *end < range.end) {
        // The part after the removed one starts at end itself, so no character drops out of both.
        addFormat(format, *end, range.end);
        range.end = *start;
        remove = false;
      } else if (*start <= range.start && *end < range.end) {
        range.start = *end;
        remove = false;
      } else if (range.start < *start && range.end <= *end) {
        range.end = *start;
        remove = false;
      }
    }
    if (remove) {
      auto found = std::find(_formatRanges.begin(), _formatRanges.end(), formatRange);
      if (found != _formatRanges.end()) _formatRanges.erase(found);
    }
  }
  _regen = true;
  return sharedAs<CvxText>();
}

// Overrides.

void CvxText::draw() {
  // A pending rebuild has to happen first, here and in the three overrides below; otherwise the
  // base would draw or measure the previous text.
  regenGraphic();
  CvxSprite::draw();
}

double CvxText::get_width() {
  regenGraphic();
  return CvxSprite::get_width();
}

double CvxText::get_height() {
  regenGraphic();
  return CvxSprite::get_height();
}

void CvxText::updateHitbox() {
  regenGraphic();
  CvxSprite::updateHitbox();
}

void CvxText::drawFrame(bool force) {
  // A pending rebuild counts as force, so the base recalculates the frame even when the caller did
  // not ask for it.
  _regen = _regen || force;
  CvxSprite::drawFrame(_regen);
}

void CvxText::updateColorTransform() {
  if (!colorTransform) colorTransform = runtime::make<lumo::geom::ColorTransform>();
  if (alpha != 1) {
    // Only alpha goes through the transform. The text colour is part of the format and is already
    // in the pixels.
    colorTransform->alphaMultiplier = alpha;
    useColorTransform = true;
  } else {
    colorTransform->alphaMultiplier = 1;
    useColorTransform = false;
  }
  dirty = true;
}

void CvxText::calcFrame(bool runInTileMode) {
  // The base class can get here before init has created the field, and again after destroy.
  if (!textField) return;
  if (CvxG::renderTile && !runInTileMode) return;
  regenGraphic();
  CvxSprite::calcFrame(runInTileMode);
}

CvxText::Graphic CvxText::set_graphic(Graphic value) {
  // Held across the base call so that the replaced graphic can still be offered to the bitmap
  // cache for removal. Each resize makes a graphic under a new key, so unused ones would pile up.
  Graphic previous = graphic;
  Graphic result = CvxSprite::set_graphic(std::move(value));
  if (CvxG::bitmap) CvxG::bitmap->removeIfNoUse(previous);
  return result;
}

CvxText::Frames CvxText::set_frames(Frames value) {
  CvxSprite::set_frames(value);
  // Newly set frames count as up to date; a rebuild requested before this call is dropped.
  _regen = false;
  return value;
}

// Properties.

const std::string& CvxText::set_text(const std::string& value) {
  text = value;
  if (textField) {
    // Compared through the field, not with text, because the field may hold something else, such
    // as the space set by init for an empty text.
    const std::string before = textField->get_text();
    textField->set_text(value);
    if (textField->get_text() != before) _regen = true;
  }
  return value;
}

double CvxText::set_fieldWidth(double width) {
  if (!textField) return width;
  // A width of 0 or less means no fixed width: lines are not wrapped and the field grows with its
  // content. A positive width turns wrapping on and fixes the field to it.
  if (width <= 0) {
    set_wordWrap(false);
    set_autoSize(true);
  } else {
    set_autoSize(false);
    set_wordWrap(true);
    textField->set_width(width);
  }
  _regen = true;
  return width;
}

bool CvxText::set_autoSize(bool value) {
  if (textField) {
    textField->set_autoSize(value ? lumo::text::TextFieldAutoSize::LEFT : lumo::text::TextFieldAutoSize::NONE);
    _regen = true;
  }
  return value;
}

bool CvxText::set_wordWrap(bool value) {
  if (textField && textField->get_wordWrap() != value) {
    textField->set_wordWrap(value);
    _regen = true;
  }
  return value;
}

int32_t CvxText::set_size(int32_t value) {
  requireField();
  _defaultFormat->size = value;
  refreshDefaultFormat();
  return value;
}

uint32_t CvxText::set_color(uint32_t value) {
  requireField();
  // The format takes 24 bits, so the top byte is cut off and a value differing only there causes
  // no rebuild.
  const uint32_t rgb = value & 0xFFFFFFu;
  if (_defaultFormat->color && *_defaultFormat->color == rgb) return value;
  _defaultFormat->color = rgb;
  color = value;
  refreshDefaultFormat();
  return value;
}

std::optional<std::string> CvxText::set_font(std::optional<std::string> name) {
  requireField();
  textField->set_embedFonts(true);
  std::string family = system::CvxAssets::FONT_DEFAULT;
  if (name) {
    family = *name;
    // A name that is a font asset is replaced by the family name stored in that font; other names
    // are used as the family directly.
    if (lumo::utils::Assets::exists(*name, lumo::utils::AssetType::FONT))
      if (auto font = lumo::utils::Assets::getFont(*name)) family = font->get_fontName();
  }
  _defaultFormat->font = family;
  refreshDefaultFormat();
  _font = _defaultFormat->font;
  return name;
}

std::string CvxText::set_systemFont(std::string name) {
  requireField();
  textField->set_embedFonts(false);
  _defaultFormat->font = name;
  refreshDefaultFormat();
  return name;
}

CvxTextAlign CvxText::set_alignment(CvxTextAlign alignment) {
  requireField();
  _defaultFormat->align = CvxTextAlign_Impl_::toLumo(alignment);
  refreshDefaultFormat();
  return alignment;
}

CvxTextBorderStyle CvxText::set_borderStyle(CvxTextBorderStyle style) {
  if (style != borderStyle) _regen = true;
  borderStyle = style;
  return style;
}

uint32_t CvxText::set_borderColor(uint32_t value) {
  if (borderColor != value && borderStyle != CvxTextBorderStyle::NONE) _regen = true;
  borderColor = value;
  // The top byte is the border's opacity: 0xFF000000 is solid black, while 0x000000 has opacity 0
  // and gives an invisible border.
  _hasBorderAlpha = (value >> 24) < 0xFF;
  return value;
}

double CvxText::set_borderSize(double value) {
  if (value != borderSize && borderStyle != CvxTextBorderStyle::NONE) _regen = true;
  borderSize = value;
  return value;
}

double CvxText::set_borderQuality(double value) {
  value = std::clamp(value, 0.0, 1.0);
  if (value != borderQuality && borderStyle != CvxTextBorderStyle::NONE) _regen = true;
  borderQuality = value;
  return value;
}

void CvxText::requireField() const {
  // Checked first by the format setters, because refreshDefaultFormat uses both pointers without a
  // test.
  if (!textField || !_defaultFormat) runtime::throwNullAccess();  // destroyed
}

void CvxText::refreshDefaultFormat() {
  textField->set_defaultTextFormat(_defaultFormat);
  // Restyles the characters already in the field, which also paints over the format ranges; the
  // rebuild requested below applies those again.
  textField->setTextFormat(_defaultFormat);
  _regen = true;
}

// Rebuilding.

void CvxText::regenGraphic() {
  if (!textField || !_regen) return;
  const double oldWidth = graphic ? graphic->width : 0;
  const double oldHeight = graphic ? graphic->height : VERTICAL_GUTTER;
  const double newWidth = textField->get_width();
  const int32_t textHeight = textField->get_textHeight();
  // A text height of 0 keeps the previous height, or the gutter alone when there is no graphic
  // yet, so the bitmap does not collapse.
  const double newHeight = textHeight == 0 ? oldHeight : textHeight + VERTICAL_GUTTER;

  if (oldWidth != newWidth || oldHeight != newHeight) {
    set_height(newHeight);
    // A key of its own keeps this text from sharing a cached bitmap with another text of the same
    // size, whose pixels it would overwrite.
    std::string key = CvxG::bitmap->getUniqueKey("text");
    makeGraphic(runtime::toInt(newWidth), runtime::toInt(newHeight), 0, false, key);
    frameHeight = runtime::toInt(get_height());
    textField->set_height(get_height() * 1.2);
    _flashRect->setTo(0, 0, newWidth, newHeight);
  } else if (graphic) {
    // At an unchanged size the bitmap is reused and only cleared to transparent.
    graphic->get_bitmap()->fillRect(*_flashRect, 0);
  }
  // Follows the resize, since it reads the graphic's new bitmap size and clears with the rectangle
  // set above.
  clearBorderLayer();

  if (!textField->get_text().empty()) {
    copyTextFormat(_defaultFormat, _formatAdjusted);
    // Border drawing moves this matrix step by step and the final text is drawn through it, so
    // each rebuild has to start from the identity.
    _matrix->identity();
    applyBorderStyle();
    // Without a border style nothing was drawn into the cleared layer, and a transparent layer
    // changes no pixel: the fade and the composite are skipped.
    if (_borderPixels) {
      if (!_borderColorTransform) _borderColorTransform = runtime::make<lumo::geom::ColorTransform>();
      // Border copies are drawn solid and the whole layer is faded once, so overlapping copies do
      // not add up to a darker border. A top byte of 0x80 gives 128 / 255, about 0.5.
      _borderColorTransform->alphaMultiplier = (borderColor >> 24) / 255.0;
      _borderPixels->colorTransform(*_borderPixels->get_rect(), *_borderColorTransform);
      graphic->get_bitmap()->draw(_borderPixels);
    }
    // Applied a second time because the border pass has left the field in the border colours.
    applyFormats(_formatAdjusted, false);
    drawTextFieldTo(graphic->get_bitmap());
  }
  // The graphic holds the text's pixels; the next rebuild paints the field anew anyway.
  textField->_releaseImage();

  // Lowered before set_frame, so that a call coming back from there into regenGraphic returns at
  // once.
  _regen = false;
  set_frame(frame);
}

void CvxText::clearBorderLayer() {
  // Only a translucent border is drawn apart; a text without one holds no second picture.
  if (!_hasBorderAlpha || borderStyle == CvxTextBorderStyle::NONE || !graphic) {
    _borderPixels = nullptr;
    return;
  }
  const auto& bitmap = graphic->get_bitmap();
  if (_borderPixels && _borderPixels->get_width() == bitmap->get_width() &&
      _borderPixels->get_height() == bitmap->get_height())
    _borderPixels->fillRect(*_flashRect, 0);
  else  // none yet, or left from a size the graphic no longer has
    _borderPixels = runtime::make<lumo::display::BitmapData>(bitmap->get_width(), bitmap->get_height(), true, 0u);
}

void CvxText::drawBorderCopy(const Bitmap& target, double dx, double dy) {
  // Moves are relative and add up from copy to copy, so each border style has to bring the matrix
  // back before the text is drawn.
  _matrix->translate(dx, dy);
  target->draw(textField, _matrix.get());
}

void CvxText::applyBorderStyle() {
  // Quality sets how many copies fill the border: size 4 at quality 0.5 gives 2 passes with a step
  // of 2. At least one pass is kept, which also avoids dividing by zero below.
  int32_t passes = runtime::toInt(borderSize * borderQuality);
  if (passes <= 0) passes = 1;
  const double step = borderSize / passes;
  // A solid border goes straight into the graphic, beneath the text drawn later.
  const Bitmap target = _borderPixels ? _borderPixels : graphic->get_bitmap();
  switch (borderStyle) {
  case CvxTextBorderStyle::SHADOW:
    applyFormats(_formatAdjusted, true);
    for (int32_t i = 0; i < passes; i++) drawBorderCopy(target, step, step);
    // Size 2 at quality 1 draws copies at 1,1 and 2,2; the default shadowOffset of 1,1 then moves
    // the matrix back by 2,2 to the origin.
    _matrix->translate(-shadowOffset->x * borderSize, -shadowOffset->y * borderSize);
    break;
  case CvxTextBorderStyle::OUTLINE: {
    applyFormats(_formatAdjusted, true);
    double d = step;
    for (int32_t i = 0; i < passes; i++) {
      drawBorderCopy(target, -d, -d);  // upper left
      drawBorderCopy(target, d, 0);    // upper middle
      drawBorderCopy(target, d, 0);    // upper right
      drawBorderCopy(target, 0, d);    // middle right
      drawBorderCopy(target, 0, d);    // lower right
      drawBorderCopy(target, -d, 0);   // lower middle
      drawBorderCopy(target, -d, 0);   // lower left
      drawBorderCopy(target, 0, -d);   // middle left
      // The last copy lies at -d,0, so this returns to the centre before the next, wider ring.
      _matrix->translate(d, 0);
      d += step;
    }
    break;
  }
  case CvxTextBorderStyle::OUTLINE_FAST: {
    applyFormats(_formatAdjusted, true);
    double d = step;
    for (int32_t i = 0; i < passes; i++) {
      drawBorderCopy(target, -d, -d);     // upper left
      drawBorderCopy(target, 2 * d, 0);   // upper right
      drawBorderCopy(target, 0, 2 * d);   // lower right
      drawBorderCopy(target, -2 * d, 0);  // lower left
      // Four corner copies instead of eight; the last lies at -d,d, and this move returns to the
      // centre.
      _matrix->translate(d, -d);
      d += step;
    }
    break;
  }
  case CvxTextBorderStyle::NONE:
    break;
  }
}

void CvxText::applyFormats(const Format& formatAdjusted, bool useBorderColor) {
  // Alignment is left out, so the scratch format keeps the one it was given at the start of the
  // rebuild.
  copyTextFormat(_defaultFormat, formatAdjusted, false);
  formatAdjusted->color = useBorderColor ? std::optional<uint32_t>(borderColor & 0xFFFFFFu) : _defaultFormat->color;
  // Resets the whole text to the default look before the ranges are laid over it.
  textField->setTextFormat(formatAdjusted);
  // Ranges count UTF-16 units, so the byte length of the string would be wrong for text beyond
  // ASCII.
  const int32_t length = runtime::utf16::length(textField->get_text());
  for (const CvxTextFormatRange::Ptr& formatRange : _formatRanges) {
    const util::helpers::CvxRange<int32_t>& range = *formatRange->range;
    if (range.start > length - 1) break;
    const lumo::text::TextFormat& format = *formatRange->format->format;
    formatAdjusted->font = format.font;
    formatAdjusted->bold = format.bold;
    formatAdjusted->italic = format.italic;
    formatAdjusted->size = format.size;
    formatAdjusted->color =
        useBorderColor ? std::optional<uint32_t>(formatRange->format->borderColor & 0xFFFFFFu) : format.color;
    // Cut to the text's length: 2 to 10 on a text of 5 units becomes 2 to 5. An end of -1 stays -1
    // and means one unit, or the whole text when start is -1 too.
    const int32_t end = std::min(range.end, length);
    if (!fitsText(range.start, end, length)) continue;  // a range the text cannot take is skipped
    textField->setTextFormat(formatAdjusted, range.start, end);
  }
}

void CvxText::copyTextFormat(const Format& from, const Format& to, bool withAlign) {
  to->font = from->font;
  to->bold = from->bold;
  to->italic = from->italic;
  to->size = from->size;
  to->color = from->color;
  if (withAlign) to->align = from->align;
}

void CvxText::drawTextFieldTo(const Bitmap& bitmap) { bitmap->draw(textField, _matrix.get()); }

} // namespace corvexa::text
