/*
 * Turns an alignment name into the platform's code through exact string comparisons, falling back
 * to left.
 */
#include "corvexa/text/CvxTextAlign.h"

#include "lumo/text/TextFormatAlign.h"

namespace corvexa::text {

int32_t CvxTextAlign_Impl_::toLumo(const CvxTextAlign& alignment) {
  using lumo::text::TextFormatAlign;
  // Absence must be ruled out first, because the comparisons below dereference the optional.
  if (!alignment) return TextFormatAlign::LEFT;
  if (*alignment == CENTER) return TextFormatAlign::CENTER;
  if (*alignment == JUSTIFY) return TextFormatAlign::JUSTIFY;
  if (*alignment == RIGHT) return TextFormatAlign::RIGHT;
  return TextFormatAlign::LEFT;
}

} // namespace corvexa::text
