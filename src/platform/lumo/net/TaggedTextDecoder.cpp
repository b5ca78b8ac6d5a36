/*
 * Rebuilds a value from tagged text by recursive descent: one tag character picks the reader for
 * what follows, and records and arrays come back to the same dispatch for their contents. The
 * readers share one position that only moves forward, and a table of the strings read so far,
 * which later references index. Malformed input throws from any depth, and the entry point turns
 * that into an error text beside a null value, so a half-built tree never gets out.
 */
#include "lumo/net/TaggedTextDecoder.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "lumo/net/TaggedTextEncoder.h"
#include "runtime/Number.h"
#include "runtime/Utf16.h"

namespace lumo::net {

namespace {

using runtime::Dyn;

// Carries its text whole: a byte quoted from the file may be a NUL, where what() would end.
struct Malformed {
  explicit Malformed(std::string text) : message(std::move(text)) {}
  std::string message;
};

// -1 for a character that is no hex digit, by which string() tells a real escape from a plain "%".
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Views the text without copying it, so the text must outlive the decoder.
class Decoder {
public:
  explicit Decoder(std::string_view text) : text_(text) {}

  Dyn value() {
    if (pos_ >= text_.size()) throw Malformed("Unexpected end at position " + std::to_string(pos_));
    // Kept before the step past the tag, so the error gives the position of the bad character
    // itself.
    const size_t at = pos_;
    const char tag = text_[pos_++];
    switch (tag) {
      case 'o': return record();
      case 'a': return array();
      case 'y': return string();
      case 'R': return reference();
      case 'd': return floatNumber();
      case 'i': return Dyn(digits());
      case 'z': return Dyn(int32_t{0});
      case 't': return Dyn(true);
      case 'f': return Dyn(false);
      case 'n': return Dyn();
      case 'k': return Dyn(std::numeric_limits<double>::quiet_NaN());
      case 'm': return Dyn(-std::numeric_limits<double>::infinity());
      case 'p': return Dyn(std::numeric_limits<double>::infinity());
      default:
        throw Malformed("Invalid char " + std::string(1, tag) + " at position " + std::to_string(at));
    }
  }

private:
  Dyn record() {
    enter();
    Dyn out = Dyn::record();
    while (true) {
      if (pos_ >= text_.size()) throw Malformed("Invalid object");
      if (text_[pos_] == 'g') break;
      Dyn key = value();
      // A key may be spelled out or be a reference, since both come back as strings.
      if (!key.isString()) throw Malformed("Invalid object key");
      out.asRecord()->set(key.asString(), value());  // a repeated key: the last one wins
    }
    ++pos_;
    --depth_;
    return out;
  }

  // Every item takes at least one character, so the text bounds the length.
  Dyn array() {
    enter();
    Dyn out = Dyn::array();
    while (true) {
      if (pos_ >= text_.size()) throw Malformed("Invalid array");
      if (text_[pos_] == 'h') break;
      out.asArray()->push(value());
    }
    ++pos_;
    --depth_;
    return out;
  }

  void enter() {
    // Bounds the recursion through value(), so deeply nested text cannot exhaust the stack.
    // Closing a record or array lowers the count again, so siblings do not add up.
    if (++depth_ > maxTaggedTextDepth) throw Malformed("Records and arrays nested too deep");
  }

  Dyn string() {
    const bool negative = pos_ < text_.size() && text_[pos_] == '-';
    if (negative) ++pos_;
    // Counted without overflow: any length past the text's end is refused alike.
    size_t length = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      length = length * 10 + static_cast<size_t>(text_[pos_++] - '0');
      // In the ten bytes "y999:abcde" the length goes 9, then 99 cut to 11, then 119 cut to 11:
      // still too long, and never near overflow.
      if (length > text_.size()) length = text_.size() + 1;
    }
    // The position is at the colon here; testing it against the end first keeps the subtraction
    // from wrapping below zero.
    if (negative || pos_ >= text_.size() || text_[pos_] != ':' || text_.size() - pos_ - 1 < length)
      throw Malformed("Invalid string length");
    ++pos_;
    // The length counts escaped bytes: "y5:a%20b" takes five and gives "a b".
    std::string_view escaped = text_.substr(pos_, length);
    pos_ += length;
    std::string text;
    text.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
      // A "%" without two hex digits after it inside the string stays as it is.
      if (escaped[i] == '%' && i + 2 < escaped.size() && hexValue(escaped[i + 1]) >= 0 && hexValue(escaped[i + 2]) >= 0) {
        text += static_cast<char>(hexValue(escaped[i + 1]) * 16 + hexValue(escaped[i + 2]));
        i += 2;
      } else if (escaped[i] == '+') {
        text += ' ';
      } else {
        text += escaped[i];
      }
    }
    // Checked after unescaping, since escapes such as "%C3%A9" only form a character once joined.
    if (!runtime::utf16::isWellFormedUtf8(text)) throw Malformed("Invalid UTF-8 in a string");
    // Record keys enter the table too, in reading order from 0, so skipping any string would shift
    // later references.
    strings_.push_back(text);
    return Dyn(std::move(text));
  }

  Dyn reference() {
    const int32_t index = digits();
    if (index < 0 || static_cast<size_t>(index) >= strings_.size()) throw Malformed("Invalid string reference");
    return Dyn(strings_[static_cast<size_t>(index)]);
  }

  // An optional "-" and decimal digits, wrapping at 32 bits.
  int32_t digits() {
    const bool negative = pos_ < text_.size() && text_[pos_] == '-';
    if (negative) ++pos_;
    // Unsigned, because signed overflow is undefined: 4294967295 comes out as -1.
    uint32_t number = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
      number = number * 10 + static_cast<uint32_t>(text_[pos_++] - '0');
    if (negative) number = 0u - number;
    return static_cast<int32_t>(number);
  }

  Dyn floatNumber() {
    const size_t start = pos_;
    while (pos_ < text_.size() && isFloatChar(text_[pos_])) ++pos_;
    std::string_view run = text_.substr(start, pos_ - start);
    // std::from_chars refuses a leading "+".
    if (!run.empty() && run.front() == '+') run.remove_prefix(1);
    double number = std::numeric_limits<double>::quiet_NaN();
    const char* first = run.data();
    const char* last = run.data() + run.size();
    // Parsing stops at the first character that does not fit, so "1.5,2" gives 1.5, yet the whole
    // run is already consumed.
    auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
    if (error == std::errc::result_out_of_range) number = outOfRange(std::string_view(first, static_cast<size_t>(end - first)));
    else if (error != std::errc()) number = std::numeric_limits<double>::quiet_NaN();
    return Dyn::storable(Dyn(number));
  }

  static bool isFloatChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.' || c == '/' || c == 'E' || c == 'e';
  }

  // What C's strtod gives for a number too large or too small for a double.
  static double outOfRange(std::string_view number) {
    // The exponent's sign decides: "1e-400" gives 0 and "-1e400" minus infinity.
    const bool negative = !number.empty() && number.front() == '-';
    const size_t exponent = number.find_first_of("eE");
    const bool tiny = exponent != std::string_view::npos && exponent + 1 < number.size() && number[exponent + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int32_t depth_ = 0;
  std::vector<std::string> strings_;
};

} // namespace

DecodedValue decodeTaggedText(std::string_view text) {
  try {
    Decoder decoder(text);
    return {decoder.value(), ""};
  } catch (const Malformed& error) {
    // Only Malformed becomes an error text; other exceptions, such as a failed allocation, reach
    // the caller.
    return {Dyn(), error.message};
  }
}

} // namespace lumo::net
