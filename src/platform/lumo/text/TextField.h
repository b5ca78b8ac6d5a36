#pragma once
// A box of text in fonts registered with Font: per-character attributes on UTF-16 indices, a
// 2-pixel gutter, whole-pixel metrics. It draws as one bitmap of its box, made again only when
// text, attributes, size or flags change, so every renderer shows the same pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lumo/display/BitmapData.h"
#include "lumo/display/DisplayObject.h"
#include "lumo/text/TextFieldAutoSize.h"
#include "lumo/text/TextFormat.h"
#include "lumo/text/TextLayout.h"

namespace lumo::text {

class TextField : public display::DisplayObject {
  friend runtime::Access;

protected:
  TextField() = default;

public:
  void init();

  // Reads give exactly what was written; a write gives every character defaultTextFormat.
  const std::string& get_text() const { return text_; }
  const std::string& set_text(const std::string& value);
  std::shared_ptr<TextFormat> get_defaultTextFormat() const;  // a copy
  std::shared_ptr<TextFormat> set_defaultTextFormat(const std::shared_ptr<TextFormat>& value);  // copies
  // Applies the set attributes of format to [begin, end): begin −1 means from 0 (to the end when
  // end is −1 too); end −1 alone means one character; begin = end changes nothing; any other
  // range outside the text throws "RangeError: text range out of bounds".
  void setTextFormat(const std::shared_ptr<TextFormat>& format, int32_t beginIndex = -1, int32_t endIndex = -1);
  // The box: with autoSize LEFT the height follows the text (textHeight + 4), and without word
  // wrap the width too (textWidth + 4); otherwise as written (100 × 100 at first).
  double get_width() const override;
  double set_width(double value) override;
  double get_height() const override;
  double set_height(double value) override;
  int32_t get_textWidth() const;
  int32_t get_textHeight() const;  // 0 for "", one line's height for " "
  int32_t get_numLines() const;  // at least 1
  bool get_wordWrap() const { return wordWrap_; }
  bool set_wordWrap(bool value);
  bool get_multiline() const { return multiline_; }
  bool set_multiline(bool value);
  TextFieldAutoSize get_autoSize() const { return autoSize_; }
  TextFieldAutoSize set_autoSize(TextFieldAutoSize value);
  // There is no selection; stored only.
  bool get_selectable() const { return selectable_; }
  bool set_selectable(bool value) { return selectable_ = value; }
  // Font lookup is the same either way; stored only.
  bool get_embedFonts() const { return embedFonts_; }
  bool set_embedFonts(bool value) { return embedFonts_ = value; }
  double get_sharpness() const { return sharpness_; }
  double set_sharpness(double value) { return sharpness_ = value; }  // ignored
  // Colours every character and the default format.
  uint32_t get_textColor() const { return defaultFormat_.color; }
  uint32_t set_textColor(uint32_t value);

  // State below is read by tests and friends; not part of the interface.
  // Platform side.
  geom::Rectangle _contentBounds() const override;
  // The attributes of the character at a UTF-16 index (index within the text).
  const CharFormat& _charFormat(int32_t index) const { return formats_[static_cast<size_t>(index)]; }
  const TextLayout& _layout() const;
  // The box's pixels (null for an empty box), made again after a change.
  std::shared_ptr<display::BitmapData> _image() const;
  // Lets the box's pixels go (a field drawn once into a picture that holds them); they are made
  // again when next drawn.
  void _releaseImage() const;
  bool _holdsImage() const { return image_ != nullptr; }

protected:
  void _renderContent(render::Renderer& renderer, const render::RenderState& state) override;

private:
  void changed();
  bool widthFollowsText() const { return autoSize_ != TextFieldAutoSize::NONE && !wordWrap_; }

  std::string text_;
  std::u16string units_;  // text_ in UTF-16
  std::vector<CharFormat> formats_;  // one per UTF-16 unit
  TextFormat defaultTextFormat_;  // as written, unset attributes included
  CharFormat defaultFormat_;  // the default format over the built-in attributes
  double width_ = 100;
  double height_ = 100;
  bool wordWrap_ = false;
  bool multiline_ = false;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::NONE;
  bool selectable_ = true;
  bool embedFonts_ = false;
  double sharpness_ = 0;
  mutable std::unique_ptr<TextLayout> layout_;  // null after a change
  mutable std::shared_ptr<display::BitmapData> image_;
  mutable bool imageValid_ = false;
};

} // namespace lumo::text
