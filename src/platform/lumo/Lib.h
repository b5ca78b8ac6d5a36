#pragma once
// Process-wide display-list services: the root clip, the millisecond timer
// and opening a web page.
#include <cstdint>
#include <memory>
#include <string>

#include "lumo/net/URLRequest.h"

namespace lumo::display {
class MovieClip;
} // namespace lumo::display

namespace lumo {

class Lib {
public:
  // The clip at stage child 0, made with the window; null before.
  static inline std::shared_ptr<display::MovieClip> current;

  // Milliseconds since the application started, wrapping at 32 bits.
  static int32_t getTimer();
  // Opens an absolute http or https address in the desktop's browser; anything
  // else is ignored with one line on standard error. The target is not used.
  static void getURL(const std::shared_ptr<net::URLRequest>& request, const std::string& target = "");
  // The rule getURL applies: http or https, no blanks or control characters, at most 2048 bytes.
  static bool isSafeUrl(const std::string& url);
};

} // namespace lumo
