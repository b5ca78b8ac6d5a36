#include "runtime/Warning.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/CarriedText.h"
#include "runtime/HeldStandardError.h"
#include "runtime/TextDirections.h"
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

void appendHex(std::string& out, uint32_t value, int digits) {
  static constexpr char hex[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += hex[(value >> shift) & 15];
}

// "\u202e" for a direction control (every one lies below U+10000).
void appendCharacterEscape(std::string& out, std::string_view character) {
  out += "\\u";
  appendHex(out, utf16::codePoints(character).front(), 4);
}

// The character at `at` as oneLine writes it, appended to out; answers its bytes.
size_t appendOneLine(std::string& out, std::string_view text, size_t at) {
  if (const size_t mark = carriedMarkLength(text, at)) return mark;
  if (const size_t control = directionControlLength(text, at)) {
    appendCharacterEscape(out, text.substr(at, control));
    return control;
  }
  const auto byte = static_cast<unsigned char>(text[at]);
  const size_t length = utf16::wellFormedLength(text, at);
  const bool c1Control = byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
  if (byte == '\\') out += "\\\\";
  else if (byte == '\n') out += "\\n";
  else if (byte == '\t') out += "\\t";
  else if (byte == '\r') out += "\\r";
  else if (byte < 0x20 || byte == 0x7F || length == 0 || c1Control) {
    out += "\\x";
    appendHex(out, byte, 2);
  } else {
    out.append(text.substr(at, length));
    return length;
  }
  return 1;  // one byte escaped: the second byte of a C1 control follows on its own
}

} // namespace

// Warnings echo outside text (addresses, saved data, arguments): its control characters, its
// direction controls and bytes that are no UTF-8 are written as escapes, so a warning stays one
// line of text that reads in the order it was written, and puts nothing raw on a terminal. A
// backslash is doubled, so that every escape reads one way. The marks around a carried piece are
// the box's: they are left out.
std::string oneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) at += appendOneLine(out, text, at);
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
