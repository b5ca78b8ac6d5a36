#pragma once
// Character and paragraph attributes, each unset (null) or a value. Applying a format changes
// only the attributes it sets. Underline, link, margins and indent are kept but not drawn.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace lumo::text {

class TextFormat : public runtime::Object {
public:
  void init(std::optional<std::string> font = std::nullopt, std::optional<double> size = std::nullopt,
            std::optional<uint32_t> color = std::nullopt, std::optional<bool> bold = std::nullopt,
            std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
            std::optional<std::string> url = std::nullopt, std::optional<std::string> target = std::nullopt,
            std::optional<int32_t> align = std::nullopt, std::optional<int32_t> leftMargin = std::nullopt,
            std::optional<int32_t> rightMargin = std::nullopt, std::optional<int32_t> indent = std::nullopt,
            std::optional<int32_t> leading = std::nullopt);

  std::optional<std::string> font;  // a registered font name
  std::optional<double> size;  // em size in pixels
  std::optional<uint32_t> color;  // kept as given; drawn from the low 24 bits
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<std::string> url;
  std::optional<std::string> target;
  std::optional<int32_t> align;  // TextFormatAlign
  std::optional<int32_t> leftMargin;
  std::optional<int32_t> rightMargin;
  std::optional<int32_t> indent;
  std::optional<int32_t> leading;  // extra pixels below each line

  // State below is read by tests and friends; not part of the interface.
  // The set attributes of other replace these.
  void _merge(const TextFormat& other);
  void _copyFrom(const TextFormat& other);
};

} // namespace lumo::text
