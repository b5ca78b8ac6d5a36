/*
 * Turns a record into tagged text by walking it depth first and appending to one output string.
 * Records and arrays recurse through write, while field names and string values both go through
 * writeString and so share one numbered table of strings already seen. A false from any step
 * travels straight up to encodeTaggedText, which returns nothing and drops the partial text.
 * Table, depth and output are not reset, so an Encoder serves a single record. A record holding
 * only the integer volume = 1 gives "oy6:volumei1g".
 */
#include "lumo/net/TaggedTextEncoder.h"

#include <cmath>
#include <unordered_map>

#include "runtime/Number.h"
#include "runtime/Utf16.h"

namespace lumo::net {

namespace {

using runtime::Dyn;
using runtime::DynArray;
using runtime::DynRecord;

bool isKept(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!': case '\'': case '(': case ')': case '*': case '-': case '.': case '_': return true;
    default: return false;
  }
}

// Works on UTF-8 bytes, not characters: "é" becomes "%C3%A9". The loop variable is unsigned
// because a negative char would index hex out of range.
std::string escape(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (isKept(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

class Encoder {
public:
  bool write(const Dyn& value) {
    switch (value.type()) {
      case Dyn::Type::Null: out_ += 'n'; return true;
      case Dyn::Type::Bool: out_ += value.asBool() ? 't' : 'f'; return true;
      case Dyn::Type::Int: {
        int32_t number = value.asInt();
        if (number == 0) out_ += 'z';
        else out_ += "i" + runtime::formatInt(number);
        return true;
      }
      case Dyn::Type::Float: writeFloat(value.asNumber()); return true;
      case Dyn::Type::String: return writeString(value.asString());
      case Dyn::Type::Record: return writeRecord(*value.asRecord());
      case Dyn::Type::Array: return writeArray(*value.asArray());
      default: return false;
    }
  }

  bool writeRecord(const DynRecord& record) {
    if (!enter()) return false;
    out_ += 'o';
    for (const char* first : {"volume", "mute"})
      if (record.has(first) && !writeField(first, record.get(first))) return false;
    for (const auto& [name, value] : record.fields()) {
      // Already written by the loop above; without the skip the field would appear twice.
      if (name == "volume" || name == "mute") continue;
      if (!writeField(name, value)) return false;
    }
    out_ += 'g';
    --depth_;
    return true;
  }

  bool writeArray(const DynArray& array) {
    if (!enter()) return false;
    out_ += 'a';
    for (const Dyn& item : array.items())
      if (!write(item)) return false;
    out_ += 'h';
    --depth_;
    return true;
  }

  const std::string& text() const { return out_; }

private:
  // The reader takes no deeper nesting, and a value holding itself must not recurse forever.
  bool enter() {
    if (depth_ == maxTaggedTextDepth) return false;
    // Paired with the --depth_ at the end of writeRecord or writeArray. A failed write skips that
    // step, which does no harm because the encoder is then discarded.
    ++depth_;
    return true;
  }

  bool writeField(const std::string& name, const Dyn& value) { return writeString(name) && write(value); }

  void writeFloat(double number) {
    if (std::isnan(number)) out_ += 'k';
    else if (std::isinf(number)) out_ += number < 0 ? 'm' : 'p';
    else out_ += "d" + runtime::formatFloat(number);
  }

  // The reader refuses text that is not well-formed UTF-8 (a lone surrogate, say), and with it
  // the whole file: such a string has no saved form.
  bool writeString(const std::string& text) {
    auto known = indices_.find(text);
    if (known != indices_.end()) {
      out_ += "R" + runtime::formatInt(known->second);
      return true;
    }
    if (!runtime::utf16::isWellFormedUtf8(text)) return false;
    // The size is read before the insertion, so the first string gets 0 and the next 1. The key is
    // the unescaped text, but the length written below counts escaped characters: "a b" gives
    // "y5:a%20b".
    indices_.emplace(text, static_cast<int32_t>(indices_.size()));
    std::string escaped = escape(text);
    out_ += "y" + std::to_string(escaped.size()) + ":" + escaped;
    return true;
  }

  std::string out_;
  int32_t depth_ = 0;
  std::unordered_map<std::string, int32_t> indices_;  // by first appearance in this write
};

} // namespace

std::optional<std::string> encodeTaggedText(const DynRecord& record) {
  Encoder encoder;
  if (!encoder.writeRecord(record)) return std::nullopt;
  return encoder.text();
}

} // namespace lumo::net
