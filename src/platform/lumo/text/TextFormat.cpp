/*
 * Fills and combines sets of optional attributes. init and _copyFrom overwrite every attribute, so
 * an unset source clears the target, while _merge lets only set ones through. Each of the three
 * lists the attributes by hand: one added to the class must be added to all of them, or it is
 * silently left behind.
 */
#include "lumo/text/TextFormat.h"

namespace lumo::text {

void TextFormat::init(std::optional<std::string> font, std::optional<double> size, std::optional<uint32_t> color,
                      std::optional<bool> bold, std::optional<bool> italic, std::optional<bool> underline,
                      std::optional<std::string> url, std::optional<std::string> target,
                      std::optional<int32_t> align, std::optional<int32_t> leftMargin,
                      std::optional<int32_t> rightMargin, std::optional<int32_t> indent,
                      std::optional<int32_t> leading) {
  Object::init();
  this->font = std::move(font);
  this->size = size;
  this->color = color;
  this->bold = bold;
  this->italic = italic;
  this->underline = underline;
  this->url = std::move(url);
  this->target = std::move(target);
  this->align = align;
  this->leftMargin = leftMargin;
  this->rightMargin = rightMargin;
  this->indent = indent;
  this->leading = leading;
}

namespace {
template <class T> void take(std::optional<T>& to, const std::optional<T>& from) {
  if (from) to = from;
}
} // namespace

// Merging a format that sets only size 20 into one with size 12 and color 0xFF0000 gives size 20
// and keeps the color. A merge cannot unset an attribute.
void TextFormat::_merge(const TextFormat& other) {
  take(font, other.font);
  take(size, other.size);
  take(color, other.color);
  take(bold, other.bold);
  take(italic, other.italic);
  take(underline, other.underline);
  take(url, other.url);
  take(target, other.target);
  take(align, other.align);
  take(leftMargin, other.leftMargin);
  take(rightMargin, other.rightMargin);
  take(indent, other.indent);
  take(leading, other.leading);
}

// Touches only the attributes, not the state of the Object base.
void TextFormat::_copyFrom(const TextFormat& other) {
  font = other.font;
  size = other.size;
  color = other.color;
  bold = other.bold;
  italic = other.italic;
  underline = other.underline;
  url = other.url;
  target = other.target;
  align = other.align;
  leftMargin = other.leftMargin;
  rightMargin = other.rightMargin;
  indent = other.indent;
  leading = other.leading;
}

} // namespace lumo::text
