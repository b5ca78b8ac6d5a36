/*
 * Fills the two text format objects: one wraps a platform format with a border colour, the other
 * ties such a format to a pair of character indices.
 */
#include "corvexa/text/CvxTextFormat.h"

#include <utility>

#include "runtime/Make.h"

namespace corvexa::text {

void CvxTextFormat::init(std::optional<uint32_t> fontColor, std::optional<bool> bold, std::optional<bool> italic,
                         std::optional<uint32_t> borderColor) {
  this->borderColor = borderColor.value_or(this->borderColor);  // none given: the field's default
  format = runtime::make<lumo::text::TextFormat>(std::nullopt, std::nullopt, fontColor, bold, italic);
}

void CvxTextFormatRange::init(CvxTextFormat::Ptr format, int32_t start, int32_t end) {
  this->format = std::move(format);
  // The indices are stored unchecked, so -1 or an end before the start is kept.
  range = runtime::make<util::helpers::CvxRange<int32_t>>(start, end);
}

} // namespace corvexa::text
