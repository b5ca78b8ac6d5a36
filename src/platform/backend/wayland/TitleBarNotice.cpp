/*
 * Scans the held lines for libdecor's report of missing plugins and folds the reasons into one
 * sentence; without that report it gives nothing, even if reasons were found.
 */
#include "backend/wayland/TitleBarNotice.h"

#include <string_view>

namespace backend::wayland {

namespace {
// libdecor's last word when no plugin loaded, and the beginnings of its lines that say why.
constexpr std::string_view kNoPlugins = "No plugins found, falling back on no decorations";
constexpr std::string_view kWhy[] = {"Couldn't open plugin directory", "Failed to load plugin", "Plugin '"};

// compare cuts the range at the line's end, so a line shorter than start is unequal rather than an
// error.
bool startsWith(const std::string& line, std::string_view start) { return line.compare(0, start.size(), start) == 0; }

bool saysWhy(const std::string& line) {
  for (std::string_view start : kWhy)
    if (startsWith(line, start)) return true;
  return false;
}
} // namespace

std::optional<std::string> noTitleBarNotice(const std::vector<std::string>& heldLines) {
  bool noPlugins = false;
  // Reasons are joined in line order, as "a; b", and may come before or after the report.
  std::string why;
  for (const std::string& line : heldLines) {
    if (startsWith(line, kNoPlugins)) noPlugins = true;
    else if (saysWhy(line)) why += (why.empty() ? "" : "; ") + line;
  }
  if (!noPlugins) return std::nullopt;
  return "the window has no title bar or close button: libdecor found no plugin to draw them" +
         (why.empty() ? std::string() : " (" + why + ")") + "; install libdecor-0-plugin-1-cairo";
}

} // namespace backend::wayland
