/*
 * Converts between UTF-8 text and UTF-16 code units, and answers index questions in units. Reading
 * rests on two decoders: a strict one that takes well-formed characters alone, and one built on it
 * that also takes surrogate halves in three bytes. The functions that cut or search decode the
 * whole text to units, work on those, and encode what they return, so their cost grows with the
 * text and not with the index.
 */
#include "runtime/Utf16.h"

namespace runtime::utf16 {

namespace {

// One well-formed character, or length 0 where the bytes at `at` do not start one.
struct Character {
  char32_t code = 0;
  size_t length = 0;
};

// `at` must lie below text.size(), as the lead byte is read unchecked. A zero length is the sign
// of failure; the code alone cannot tell, since U+0000 is a valid character of length 1.
Character characterAt(std::string_view text, size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t extra = 0;
  char32_t code = 0;
  if (lead < 0x80) return {lead, 1};
  // C0 and C1 could only start overlong forms, and leads above F4 only codes past U+10FFFF, so
  // neither gets a branch.
  if (lead >= 0xC2 && lead <= 0xDF) { extra = 1; code = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { extra = 2; code = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { extra = 3; code = lead & 0x07; }
  else return {};
  // Checked before the loop reads on: a lead that wants two more bytes fails when just two bytes
  // remain, itself included.
  if (text.size() - at <= extra) return {};
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  // What the lead byte alone does not exclude: E0 80 80 decodes to 0, which is overlong, F4 90 80
  // 80 to 0x110000, and ED A0 80 to the surrogate D800.
  if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF))
    return {};
  return {code, extra + 1};
}

bool isSurrogate(char32_t code) { return code >= 0xD800 && code < 0xE000; }
bool isHighHalf(char32_t code) { return code >= 0xD800 && code < 0xDC00; }
bool isLowHalf(char32_t code) { return code >= 0xDC00 && code < 0xE000; }

// A surrogate in the three bytes UTF-8's pattern gives it (ED A0..BF 80..BF), or 0: how the
// engine's own text holds half a pair, cut off by a substring or made from a character code.
char32_t surrogateAt(std::string_view text, size_t at) {
  if (text.size() - at < 3 || static_cast<unsigned char>(text[at]) != 0xED) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80) return 0;
  // ED A0 BD: the second byte gives 0x20 << 6 = 0x800 and the third 0x3D, which makes D83D.
  return 0xD000 | ((second & 0x3F) << 6) | (third & 0x3F);
}

// A character of the engine's text: a well-formed one, a lone half, or a high half followed by a
// low one, which are the pair again (two texts each holding one half, joined).
Character engineCharacterAt(std::string_view text, size_t at) {
  const Character character = characterAt(text, at);
  if (character.length != 0) return character;
  const char32_t half = surrogateAt(text, at);
  if (half == 0) return {};
  if (isHighHalf(half)) {
    // The first half took three bytes, so at + 3 is at most text.size(), where surrogateAt finds
    // too few bytes and answers 0.
    const char32_t low = surrogateAt(text, at + 3);
    // D83D then DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, read from six bytes.
    if (isLowHalf(low)) return {0x10000 + ((half - 0xD800) << 10) + (low - 0xDC00), 6};
  }
  return {half, 3};
}

// Decodes one character of the engine's text and advances i past it; a byte that starts none is
// U+FFFD on its own.
char32_t decode(std::string_view s, size_t& i) {
  // i moves by at least one byte whatever is found, which is what ends the loops that call this.
  const Character character = engineCharacterAt(s, i);
  if (character.length == 0) {
    ++i;
    return 0xFFFD;
  }
  i += character.length;
  return character.code;
}

// Surrogates are not refused: they take the three-byte branch, which is how a lone half gets
// written. A caller that needs well-formed output must replace them first.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int32_t clampIndex(int32_t value, int32_t size) { return value < 0 ? 0 : (value > size ? size : value); }

} // namespace

size_t wellFormedLength(std::string_view text, size_t at) { return characterAt(text, at).length; }

size_t characterLength(std::string_view text, size_t at) { return engineCharacterAt(text, at).length; }

std::string fromOutside(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // The strict length is used on purpose: for ED A0 BD each of the three bytes fails in turn and
    // becomes its own U+FFFD, so outside bytes cannot pass for a half.
    const size_t length = wellFormedLength(text, i);
    if (length == 0) {
      appendUtf8(out, 0xFFFD);
      ++i;
      continue;
    }
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string toWellFormedUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // codePoints has already joined the pairs and replaced lone halves, so appendUtf8 gets no
  // surrogate here.
  for (const char32_t code : codePoints(text)) appendUtf8(out, code);
  return out;
}

bool isWellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = wellFormedLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::u16string fromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = decode(text, i);
    if (cp >= 0x10000) {
      // 0x1F600 leaves 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::u32string codePoints(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t code = decode(text, i);
    // decode joins adjacent halves, so a surrogate that arrives here is a lone one.
    out += isSurrogate(code) ? U'\uFFFD' : code;  // no font draws half a pair
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (isHighHalf(unit) && i + 1 < text.size() && isLowHalf(text[i + 1])) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    appendUtf8(out, unit);  // a lone half in its three bytes, which the decoders read as that unit
  }
  return out;
}

// Counts as fromUtf8 would, without building the units: two for a character from U+10000 on, one
// for anything else, a stray byte included.
int32_t length(std::string_view text) {
  int32_t units = 0;
  for (size_t i = 0; i < text.size();) units += decode(text, i) >= 0x10000 ? 2 : 1;
  return units;
}

int32_t charCodeAt(std::string_view text, int32_t index) {
  std::u16string units = fromUtf8(text);
  if (index < 0 || index >= static_cast<int32_t>(units.size())) return -1;
  return units[index];
}

std::string charAt(std::string_view text, int32_t index) {
  std::u16string units = fromUtf8(text);
  if (index < 0 || index >= static_cast<int32_t>(units.size())) return "";
  return toUtf8(std::u16string_view(units).substr(index, 1));
}

std::string fromCharCode(int32_t code) {
  if (code < 0 || code > 0x10FFFF) return "";
  // Goes through a single unit, so a code such as D83D yields a lone half that can join a low half
  // appended later. Larger codes are encoded directly in four bytes.
  if (code < 0x10000) return toUtf8(std::u16string(1, static_cast<char16_t>(code)));
  std::string out;
  appendUtf8(out, static_cast<char32_t>(code));
  return out;
}

std::string substring(std::string_view text, int32_t start, int32_t end) {
  std::u16string units = fromUtf8(text);
  int32_t size = static_cast<int32_t>(units.size());
  start = clampIndex(start, size);
  end = clampIndex(end, size);
  // Swapped after clamping, so both ends are already in range: (5, 2) reads units 2 to 4, and (3,
  // -1) the first three.
  if (start > end) std::swap(start, end);
  return toUtf8(std::u16string_view(units).substr(start, end - start));
}

std::string substr(std::string_view text, int32_t start, int32_t count) {
  std::u16string units = fromUtf8(text);
  int32_t size = static_cast<int32_t>(units.size());
  // With five units, -2 starts at 3, while -9 gives -4 and is clamped to 0.
  if (start < 0) start = clampIndex(size + start, size);
  start = clampIndex(start, size);
  if (count < 0) count = 0;
  // Compared with what remains rather than by adding start and count, which could overflow for a
  // huge count.
  if (count > size - start) count = size - start;
  return toUtf8(std::u16string_view(units).substr(start, count));
}

int32_t indexOf(std::string_view text, std::string_view needle, int32_t from) {
  std::u16string units = fromUtf8(text);
  // The needle is matched unit by unit, so a lone high half is found inside a whole pair.
  std::u16string sought = fromUtf8(needle);
  if (from < 0) from = 0;
  // A `from` equal to the size passes: an empty needle is found there, any other is not.
  if (from > static_cast<int32_t>(units.size())) return -1;
  size_t at = units.find(sought, from);
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

int32_t lastIndexOf(std::string_view text, std::string_view needle) {
  std::u16string units = fromUtf8(text);
  size_t at = units.rfind(fromUtf8(needle));
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

int32_t lastIndexOf(std::string_view text, std::string_view needle, int32_t from) {
  if (from < 0) return -1;
  std::u16string units = fromUtf8(text);
  // `from` is the last unit where a match may start; the match itself may run beyond it. A value
  // past the end searches the whole text.
  size_t at = units.rfind(fromUtf8(needle), static_cast<size_t>(from));
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

} // namespace runtime::utf16
