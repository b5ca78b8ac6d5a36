#include "lumo/Lib.h"

#include <cmath>

#include "kiln/Clock.h"
#include "kiln/system/desktop/DesktopOpener.h"
#include "runtime/AsciiCase.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace lumo {

int32_t Lib::getTimer() { return runtime::toInt(std::floor(kiln::Clock::sinceStartMs())); }

bool Lib::isSafeUrl(const std::string& url) {
  if (url.size() > 2048) return false;
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;  // blanks and control characters
  }
  auto startsWith = [&](const char* scheme) {
    size_t i = 0;
    for (; scheme[i]; ++i)
      if (i >= url.size() || runtime::asciiLower(url[i]) != scheme[i]) return false;
    return url.size() > i && url[i] != '/';  // a host must follow
  };
  return startsWith("http://") || startsWith("https://");
}

void Lib::getURL(const std::shared_ptr<net::URLRequest>& request, const std::string& target) {
  const std::string url = request ? request->url : "";
  if (!isSafeUrl(url)) {
    runtime::warn(runtime::WarningArea::Lumo, "not opening \"" + url + "\": only absolute http and https addresses are opened");
    return;
  }
  // How the opener ended is heard at a later frame. It may end only when the browser it ran
  // closes, so the line tells that end as it is, never as a page that did not open.
  auto ended = [url](const std::string& end) {
    if (!end.empty()) runtime::warn(runtime::WarningArea::Lumo, "opening \"" + url + "\": " + end);
  };
  std::string reason;
  if (!kiln::system::desktop::openUrl(url, &reason, ended))
    runtime::warn(runtime::WarningArea::Lumo, "cannot open \"" + url + "\": " + reason);
}

} // namespace lumo
