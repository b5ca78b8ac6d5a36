#include "runtime/Warning.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace runtime {
namespace {

// The audio thread may warn too, so the sink is guarded.
std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

WarningSink& currentSink() {
  static WarningSink sink;
  return sink;
}

} // namespace

std::string_view warningAreaName(WarningArea area) {
  switch (area) {
    case WarningArea::Corvexa: return "corvexa";
    case WarningArea::CorvexaText: return "corvexa.text";
    case WarningArea::CorvexaSound: return "corvexa.sound";
    case WarningArea::Kiln: return "kiln";
    case WarningArea::KilnText: return "kiln.text";
    case WarningArea::Lumo: return "lumo";
    case WarningArea::LumoMedia: return "lumo.media";
    case WarningArea::LumoText: return "lumo.text";
    case WarningArea::LumoNet: return "lumo.net";
    case WarningArea::Gl: return "gl";
  }
  throw std::logic_error("a warning area without a name");
}

void warn(WarningArea where, std::string_view text) {
  const std::string_view area = warningAreaName(where);
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (currentSink()) {
    currentSink()(area, text);
    return;
  }
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(area.size()), area.data(),
               static_cast<int>(text.size()), text.data());
}

WarningSink setWarningSink(WarningSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

} // namespace runtime
