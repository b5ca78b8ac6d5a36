#pragma once
// Text is UTF-8 in std::string; lengths, indices and character codes count UTF-16 code units, as
// the engine's text rules do. The engine's own text may hold half a surrogate pair (a substring
// that cuts a pair, a character code): it is written as the three bytes UTF-8's pattern gives it,
// read back as that one unit, and a high half followed by a low one reads as the pair. Text from
// outside is made well-formed where it enters (fromOutside), so such bytes in it never read as
// halves; text handed to a library is made well-formed where it leaves (toWellFormedUtf8).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::utf16 {

// Well-formed UTF-8: no stray or overlong sequences, no surrogates, nothing past U+10FFFF.
bool isWellFormedUtf8(std::string_view text);
// The bytes of the well-formed character that starts at `at` (below text.size()); 0 when the
// bytes there are not one.
size_t wellFormedLength(std::string_view text, size_t at);
// The bytes of the engine's character that starts at `at`: as wellFormedLength, but a half pair
// is one too (three bytes, six for two halves that join); 0 when the bytes there are none.
size_t characterLength(std::string_view text, size_t at);
// Text from outside (files, saves, arguments, devices) as the engine's text: each byte that starts
// no well-formed character becomes U+FFFD, the three bytes of a surrogate included.
std::string fromOutside(std::string_view text);
// The engine's text as a library takes it: two halves joined into their character, a lone half
// and each byte that starts no character as U+FFFD.
std::string toWellFormedUtf8(std::string_view text);

// Each byte that starts no character reads as one U+FFFD (one unit).
std::u16string fromUtf8(std::string_view text);
// A lone half is written in its three bytes, which fromUtf8 reads as that unit again.
std::string toUtf8(std::u16string_view text);
// The text's characters, as a font draws them: a lone half and each byte that starts no
// character as U+FFFD.
std::u32string codePoints(std::string_view text);

int32_t length(std::string_view text);
// The unit at index, or -1 outside the text (a read past the end gives no code).
int32_t charCodeAt(std::string_view text, int32_t index);
// One unit as text; an empty text outside the range.
std::string charAt(std::string_view text, int32_t index);
std::string fromCharCode(int32_t code);
// Units [start, end), clamped to the text; start > end swaps them.
std::string substring(std::string_view text, int32_t start, int32_t end);
// Up to length units from start; a negative start counts from the end.
std::string substr(std::string_view text, int32_t start, int32_t length);
int32_t indexOf(std::string_view text, std::string_view needle, int32_t from = 0);
// Every character's simple lower-case form by Unicode's tables ("ÉCLAIR" -> "éclair");
// bytes that are not well-formed UTF-8 stay as they are.
std::string toLowerCase(std::string_view text);
int32_t lastIndexOf(std::string_view text, std::string_view needle);
int32_t lastIndexOf(std::string_view text, std::string_view needle, int32_t from);

} // namespace runtime::utf16
