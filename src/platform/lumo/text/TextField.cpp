/*
 * Holds text with one CharFormat per UTF-16 unit and derives a layout and a bitmap from them on
 * demand. Setters that affect the picture end in changed(), which marks both as stale; _layout()
 * and _image() rebuild them at the next read. formats_ must stay as long as units_, because both
 * are indexed with the same positions. Rendering asks for _image() and draws nothing when the box
 * is empty.
 */
#include "lumo/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "render/Renderer.h"
#include "lumo/errors/RangeError.h"
#include "lumo/text/TextPainter.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Utf16.h"

namespace lumo::text {

void TextField::init() { DisplayObject::init(); }

const std::string& TextField::set_text(const std::string& value) {
  text_ = value;
  units_ = runtime::utf16::fromUtf8(text_);
  formats_.assign(units_.size(), defaultFormat_);
  changed();
  return text_;
}

std::shared_ptr<TextFormat> TextField::get_defaultTextFormat() const {
  auto copy = runtime::make<TextFormat>();
  copy->_copyFrom(defaultTextFormat_);
  return copy;
}

std::shared_ptr<TextFormat> TextField::set_defaultTextFormat(const std::shared_ptr<TextFormat>& value) {
  if (!value) runtime::throwNullAccess();
  defaultTextFormat_._copyFrom(*value);
  // Starts from a fresh CharFormat so that attributes the new default leaves unset return to the
  // built-in values. Characters already present keep their formats.
  defaultFormat_ = CharFormat().with(defaultTextFormat_);
  changed();
  return value;
}

void TextField::setTextFormat(const std::shared_ptr<TextFormat>& format, int32_t beginIndex, int32_t endIndex) {
  if (!format) runtime::throwNullAccess();
  // 64 bits: one past INT32_MAX must still reach the range check.
  const int64_t length = static_cast<int64_t>(units_.size());
  int64_t begin = beginIndex;
  int64_t end = endIndex;
  // For a text of five units, (-1, -1) becomes [0, 5), (-1, 3) becomes [0, 3) and (2, -1) becomes
  // [2, 3).
  if (begin == -1) {
    begin = 0;
    if (end == -1) end = length;
  } else if (end == -1) {
    end = begin + 1;
  }
  // Comes before the range check, so an empty range passes even outside the text, as does (-1, -1)
  // on an empty text.
  if (begin == end) return;
  if (begin < 0 || end < 1 || end < begin || begin >= length || end > length)
    throw errors::RangeError("text range out of bounds");
  for (int64_t i = begin; i < end; ++i) formats_[static_cast<size_t>(i)] = formats_[static_cast<size_t>(i)].with(*format);
  changed();
}

double TextField::get_width() const { return widthFollowsText() ? get_textWidth() + 4.0 : width_; }

double TextField::set_width(double value) {
  width_ = value;
  changed();
  return value;
}

double TextField::get_height() const { return autoSize_ != TextFieldAutoSize::NONE ? get_textHeight() + 4.0 : height_; }

double TextField::set_height(double value) {
  height_ = value;
  changed();
  return value;
}

int32_t TextField::get_textWidth() const { return _layout().textWidth(); }

int32_t TextField::get_textHeight() const { return _layout().textHeight(); }

int32_t TextField::get_numLines() const { return static_cast<int32_t>(_layout().lines().size()); }

bool TextField::set_wordWrap(bool value) {
  wordWrap_ = value;
  changed();
  return value;
}

bool TextField::set_multiline(bool value) {
  multiline_ = value;
  changed();
  return value;
}

TextFieldAutoSize TextField::set_autoSize(TextFieldAutoSize value) {
  autoSize_ = value;
  changed();
  return value;
}

uint32_t TextField::set_textColor(uint32_t value) {
  defaultTextFormat_.color = value;
  defaultFormat_.color = value;
  for (CharFormat& format : formats_) format.color = value;
  changed();
  return value;
}

geom::Rectangle TextField::_contentBounds() const { return geom::Rectangle(0, 0, get_width(), get_height()); }

const TextLayout& TextField::_layout() const {
  if (!layout_) {
    LayoutOptions options;
    options.multiline = multiline_;
    options.wordWrap = wordWrap_;
    // The stored width, not get_width(): that one may need the layout and would call back into
    // this method.
    options.boxWidth = width_;
    options.widthFollowsText = widthFollowsText();
    layout_ = std::make_unique<TextLayout>(units_, formats_, defaultFormat_, options);
  }
  return *layout_;
}

std::shared_ptr<display::BitmapData> TextField::_image() const {
  if (imageValid_) return image_;
  // An empty box counts as a finished result too: its null is remembered until the next change.
  imageValid_ = true;
  auto side = [](double value) {
    // The negated test makes NaN give 0 as well. Below, the limit is applied before the conversion
    // to an integer, and fractions round up: 50.2 gives 51.
    if (!(value > 0)) return 0;
    return std::min(runtime::toInt(std::ceil(std::min(value, double(display::BitmapData::MAX_SIDE)))),
                    display::BitmapData::MAX_SIDE);
  };
  const int32_t width = side(get_width());
  const int32_t height = side(get_height());
  if (width == 0 || height == 0) {
    image_ = nullptr;
    return image_;
  }
  // A bitmap of the right size is cleared and reused, so whoever still holds the pointer sees the
  // new pixels.
  if (image_ && image_->get_width() == width && image_->get_height() == height) {
    image_->fillRect(geom::Rectangle(0, 0, width, height), 0);
  } else {
    image_ = runtime::make<display::BitmapData>(width, height, true, 0u);
  }
  // With autoSize NONE the size getters above do not build the layout; this call makes sure
  // layout_ is not null below.
  _layout();
  paintText(*layout_, formats_, *image_);
  return image_;
}

void TextField::_releaseImage() const {
  image_ = nullptr;
  imageValid_ = false;
}

void TextField::_renderContent(render::Renderer& renderer, const render::RenderState& state) {
  auto image = _image();
  if (image) renderer.drawBitmap(state, *image, false);
}

void TextField::changed() {
  // image_ is kept, unlike in _releaseImage(), so that _image() can reuse its bitmap.
  layout_.reset();
  imageValid_ = false;
}

} // namespace lumo::text
