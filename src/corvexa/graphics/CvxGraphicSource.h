#pragma once
// What the cache front end's add and a sprite's loadGraphic take: a graphic,
// a bitmap or an asset id; null counts as the text "null".
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "lumo/display/BitmapData.h"

namespace corvexa::graphics {

class CvxGraphic;

using CvxGraphicSource =
    std::variant<std::nullptr_t, std::shared_ptr<CvxGraphic>, std::shared_ptr<lumo::display::BitmapData>, std::string>;

// CvxG::bitmap's add of the source's kind.
std::shared_ptr<CvxGraphic> addToCache(const CvxGraphicSource& source, bool unique = false,
                                       std::optional<std::string> key = std::nullopt);

} // namespace corvexa::graphics
