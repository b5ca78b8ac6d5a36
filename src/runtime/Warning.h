#pragma once
// The one voice for bad input that degrades to a default: a single line,
// "area: text", on standard error unless a test has put a recorder in place.
#include <functional>
#include <string_view>

namespace runtime {

using WarningSink = std::function<void(std::string_view area, std::string_view text)>;

void warn(std::string_view area, std::string_view text);

// Replaces where warnings go (an empty sink restores standard error) and
// answers the sink that was in place.
WarningSink setWarningSink(WarningSink sink);

} // namespace runtime
