#include "runtime/Warning.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/HeldStandardError.h"
#include "runtime/Utf16.h"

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

void appendByteEscape(std::string& out, unsigned char byte) {
  static constexpr char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 15];
}

} // namespace

// Warnings echo outside text (addresses, saved data, arguments): its control characters and
// bytes that are no UTF-8 are written as escapes, so a warning stays one line of text and puts
// nothing raw on a terminal. A backslash is doubled, so that every escape reads one way.
std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = utf16::wellFormedLength(text, i);
    const bool c1Control = byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (byte == '\\') out += "\\\\";
    else if (byte == '\n') out += "\\n";
    else if (byte == '\t') out += "\\t";
    else if (byte == '\r') out += "\\r";
    else if (byte < 0x20 || byte == 0x7F || length == 0 || c1Control) appendByteEscape(out, byte);
    else {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    ++i;  // one byte escaped: the second byte of a C1 control follows on its own
  }
  return out;
}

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
  const std::string line = oneLine(text);
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (currentSink()) {
    currentSink()(area, line);
    return;
  }
  writeStandardErrorLine(std::string(area) + ": " + line);
}

WarningSink setWarningSink(WarningSink sink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  return std::exchange(currentSink(), std::move(sink));
}

} // namespace runtime
