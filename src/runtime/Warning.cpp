#include "runtime/Warning.h"

#include <cstdio>
#include <mutex>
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

void warn(std::string_view area, std::string_view text) {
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
