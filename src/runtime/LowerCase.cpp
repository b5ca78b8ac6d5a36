// Lower case by Unicode's tables, through the regular-expression library: apart from the other
// text helpers, which need no library, so that the error box's module carries those alone.
#include "runtime/Utf16.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace runtime::utf16 {

namespace {

// The whole of a well-formed text; "\L" in an extended replacement lower-cases what it copies,
// with Unicode's tables in UTF mode.
const pcre2_code* wholeText() {
  static const pcre2_code* const code = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>("(?s).+"), PCRE2_ZERO_TERMINATED,
                         PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
  }();
  if (!code) throw std::logic_error("the lower-case pattern does not compile");
  return code;
}

// The lower-case form of a non-empty run of well-formed characters; the caller has checked them
// by wellFormedLength's rule, so the library's own check is skipped.
std::string lowerCaseWellFormed(std::string_view run) {
  constexpr uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_EXTENDED |
                               PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_NO_UTF_CHECK;
  // A lower-case form is at most half as long again in UTF-8 (U+023A to U+2C65); if the tables
  // ever say otherwise, the first try answers the length needed.
  std::string out(run.size() + run.size() / 2 + 1, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = out.size();
    const int result = pcre2_substitute(wholeText(), reinterpret_cast<PCRE2_SPTR>(run.data()), run.size(), 0, options,
                                        nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>("\\L$0"), PCRE2_ZERO_TERMINATED,
                                        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (result >= 0) {
      out.resize(length);
      return out;
    }
    if (result != PCRE2_ERROR_NOMEMORY) break;
    out.assign(length, '\0');
  }
  throw std::logic_error("lower-casing failed");
}

} // namespace

std::string toLowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t end = i, length = 0;
    while (end < text.size() && (length = wellFormedLength(text, end)) != 0) end += length;
    if (end == i) {
      out += text[i++];
      continue;
    }
    out += lowerCaseWellFormed(text.substr(i, end - i));
    i = end;
  }
  return out;
}

} // namespace runtime::utf16
