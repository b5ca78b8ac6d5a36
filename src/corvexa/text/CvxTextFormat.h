#pragma once
// A font colour, bold and italic setting and a border colour for a range of a text sprite's
// characters. Font and size stay the sprite's: only colour, bold and italic are read out of it.
#include <cstdint>
#include <memory>
#include <optional>

#include "corvexa/util/helpers/CvxRange.h"
#include "lumo/text/TextFormat.h"
#include "runtime/Object.h"

namespace corvexa::text {

class CvxTextFormat : public runtime::Object {
  friend runtime::Access;

protected:
  CvxTextFormat() = default;

public:
  using Ptr = std::shared_ptr<CvxTextFormat>;

  uint32_t borderColor = 0;  // 0xAARRGGBB; only its red, green and blue reach the glyphs
  std::shared_ptr<lumo::text::TextFormat> format;

  // Unset arguments stay unset in format (the colour keeps its alpha byte as given).
  void init(std::optional<uint32_t> fontColor = std::nullopt, std::optional<bool> bold = std::nullopt,
            std::optional<bool> italic = std::nullopt, std::optional<uint32_t> borderColor = std::nullopt);
};

// One format and the UTF-16 indices [start, end) it applies to; -1 means no index was given.
class CvxTextFormatRange : public runtime::Object {
  friend runtime::Access;

protected:
  CvxTextFormatRange() = default;

public:
  using Ptr = std::shared_ptr<CvxTextFormatRange>;

  std::shared_ptr<util::helpers::CvxRange<int32_t>> range;
  CvxTextFormat::Ptr format;  // shared with the caller

  void init(CvxTextFormat::Ptr format, int32_t start, int32_t end);
};

} // namespace corvexa::text
