/*
 * Turns any kind of graphic source into a cached graphic by forwarding it to the bitmap front end,
 * which must already exist.
 */
#include "corvexa/graphics/CvxGraphicSource.h"

#include "corvexa/CvxG.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Exception.h"

namespace corvexa::graphics {

std::shared_ptr<CvxGraphic> addToCache(const CvxGraphicSource& source, bool unique, std::optional<std::string> key) {
  if (!CvxG::bitmap) runtime::throwNullAccess();
  system::frontEnds::BitmapFrontEnd& cache = *CvxG::bitmap;
  return std::visit(
      [&](const auto& value) -> std::shared_ptr<CvxGraphic> {
        using T = std::decay_t<decltype(value)>;
        // Chosen at compile time for each alternative, so a null source is added as the text
        // "null" through the string overload.
        if constexpr (std::is_same_v<T, std::nullptr_t>) return cache.add(std::string("null"), unique, key);
        else return cache.add(value, unique, key);
      },
      source);
}

} // namespace corvexa::graphics
