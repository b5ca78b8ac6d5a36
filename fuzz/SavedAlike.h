#pragma once
// Whether two values are the same as far as a save can tell: numbers as they read back from
// the 15 significant digits a save keeps (so 5.999999999999999 and the integer 6 are alike),
// records field by field whatever their order, arrays item by item.
#include <cmath>
#include <string>

#include "lumo/net/TaggedTextDecoder.h"
#include "runtime/Dyn.h"
#include "runtime/Number.h"

namespace fuzz {

inline double asSaved(double number) {
  if (!std::isfinite(number)) return number;
  return lumo::net::decodeTaggedText("d" + runtime::formatFloat(number)).value.asNumber();
}

inline bool savedAlike(const runtime::Dyn& a, const runtime::Dyn& b) {
  using Type = runtime::Dyn::Type;
  if (a.isNumber() && b.isNumber()) {
    const double x = asSaved(a.asNumber());
    const double y = asSaved(b.asNumber());
    return x == y || (std::isnan(x) && std::isnan(y));
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::Null: return true;
    case Type::Bool: return a.asBool() == b.asBool();
    case Type::String: return a.asString() == b.asString();
    case Type::Record: {
      const auto& fields = a.asRecord()->fields();
      if (fields.size() != b.asRecord()->size()) return false;
      for (const auto& [name, value] : fields)
        if (!b.asRecord()->has(name) || !savedAlike(value, b.asRecord()->get(name))) return false;
      return true;
    }
    case Type::Array: {
      const auto& items = a.asArray()->items();
      if (items.size() != b.asArray()->items().size()) return false;
      for (size_t i = 0; i < items.size(); ++i)
        if (!savedAlike(items[i], b.asArray()->items()[i])) return false;
      return true;
    }
    default: return false;  // objects and functions have no saved form
  }
}

} // namespace fuzz
