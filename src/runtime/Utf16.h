#pragma once
// Text is UTF-8 in std::string; lengths, indices and character codes count
// UTF-16 code units, as the engine's text rules do. Invalid bytes count as
// one unit each (U+FFFD).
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

std::u16string fromUtf8(std::string_view text);
// A lone surrogate is written as its own three bytes, which fromUtf8 reads as three U+FFFD.
std::string toUtf8(std::u16string_view text);
// The text's characters, as a font draws them; invalid bytes as U+FFFD each, as fromUtf8 gives them.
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
