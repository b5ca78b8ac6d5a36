#include "backend/audio/AlsaMessages.h"

#ifdef __linux__
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "runtime/Warning.h"

namespace backend::audio {

namespace {

struct Held {
  std::mutex mutex;
  int holders = 0;
  std::string last;
};

Held& held() {
  static Held messages;
  return messages;
}

#ifdef __linux__
// ALSA's messages name the function that failed and, when it has one, the error's own text.
__attribute__((format(printf, 5, 6))) void onAlsaMessage(const char*, int, const char* function, int error,
                                                          const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  std::string message = std::string(function ? function : "?") + ": " + text;
  if (error != 0) message += std::string(": ") + snd_strerror(error);
  {
    std::lock_guard<std::mutex> lock(held().mutex);
    if (held().holders > 0) {
      held().last = std::move(message);
      return;
    }
  }
  // The audio thread meets ALSA's errors too; the warning voice is safe to use from it.
  runtime::warn(runtime::WarningArea::LumoMedia, "ALSA: " + message);
}
#endif

} // namespace

HeldAlsaMessages::HeldAlsaMessages() {
  std::lock_guard<std::mutex> lock(held().mutex);
  if (held().holders++ == 0) held().last.clear();
#ifdef __linux__
  // SDL loads the same libasound later on; its handler is one for the whole process.
  snd_lib_error_set_handler(onAlsaMessage);
#endif
}

HeldAlsaMessages::~HeldAlsaMessages() {
  std::lock_guard<std::mutex> lock(held().mutex);
  --held().holders;
}

std::string HeldAlsaMessages::last() const {
  std::lock_guard<std::mutex> lock(held().mutex);
  return held().last;
}

} // namespace backend::audio
