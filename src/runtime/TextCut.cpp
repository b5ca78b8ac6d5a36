#include "runtime/TextCut.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <new>
#include <stdexcept>
#include <vector>

#include "runtime/TextDirections.h"
#include "runtime/Utf16.h"

namespace runtime {

namespace {

// "\X" is one extended grapheme cluster by Unicode's rules, with the library's tables.
const pcre2_code* graphemeCluster() {
  static const pcre2_code* const code = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return pcre2_compile(reinterpret_cast<PCRE2_SPTR>("\\X"), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error, &offset,
                         nullptr);
  }();
  if (!code) throw std::logic_error("the grapheme cluster pattern does not compile");
  return code;
}

// A flag letter (U+1F1E6 to U+1F1FF), byte by byte: a run of them is walked over and counted.
bool regionalIndicatorAt(std::string_view text, size_t at) {
  return text[at] == '\xF0' && text.size() - at >= 4 && text[at + 1] == '\x9F' && text[at + 2] == '\x87' &&
         static_cast<unsigned char>(text[at + 3]) >= 0xA6 && static_cast<unsigned char>(text[at + 3]) <= 0xBF;
}

// The clusters of a text one after another, from a place where one starts. Each is matched from
// where it starts with nothing before it in the library's sight: a cluster starts there, so what
// came before changes nothing, and the library does not count back over a run of flags at every
// pair. The library checks a well-formed stretch once, to its end, and is told not to again
// within it; a byte that starts no character is a cluster of its own.
class ClusterWalk {
public:
  explicit ClusterWalk(std::string_view text, size_t from = 0)
      : text_(text), at_(from), stretchEnd_(from),
        match_(pcre2_match_data_create_from_pattern(graphemeCluster(), nullptr)) {
    if (!match_) throw std::bad_alloc();
  }
  ~ClusterWalk() { pcre2_match_data_free(match_); }
  ClusterWalk(const ClusterWalk&) = delete;
  ClusterWalk& operator=(const ClusterWalk&) = delete;

  size_t at() const { return at_; }

  // Steps over the cluster the walk stands at (there is one) and answers where it ends.
  size_t next() {
    if (const size_t plain = plainClusterEnd()) return at_ = plain;
    if (at_ >= stretchEnd_) {  // a new stretch: the library checks it to its end, and matches
      const int found = match(text_.size(), 0);
      if (found >= 0) {
        stretchEnd_ = text_.size();
        return at_ += pcre2_get_ovector_pointer(match_)[1];
      }
      if (found > PCRE2_ERROR_UTF8_ERR1 || found < PCRE2_ERROR_UTF8_ERR21) throw std::logic_error("no grapheme cluster");
      stretchEnd_ = at_ + pcre2_get_startchar(match_);
      if (stretchEnd_ == at_) return ++at_;
    }
    if (match(stretchEnd_, PCRE2_NO_UTF_CHECK) < 0) throw std::logic_error("no grapheme cluster where a character starts");
    return at_ += pcre2_get_ovector_pointer(match_)[1];
  }

private:
  // The end of the cluster at the walk where it needs no tables, else 0: a control (CRLF is one)
  // ends where it does; an ASCII character before another or at the end is alone (what joins the
  // one before is never ASCII); so is a pair of flag letters before ASCII, another flag letter or
  // the end.
  size_t plainClusterEnd() const {
    const size_t size = text_.size();
    const auto asciiOrEnd = [&](size_t at) { return at == size || static_cast<unsigned char>(text_[at]) < 0x80; };
    const auto byte = static_cast<unsigned char>(text_[at_]);
    if (byte == '\r' && at_ + 1 < size && text_[at_ + 1] == '\n') return at_ + 2;
    if (byte < 0x20 || byte == 0x7F || (byte < 0x80 && asciiOrEnd(at_ + 1))) return at_ + 1;
    if (const size_t control = directionControlLength(text_, at_)) return at_ + control;
    if (regionalIndicatorAt(text_, at_) && regionalIndicatorAt(text_, at_ + 4) &&
        (asciiOrEnd(at_ + 8) || regionalIndicatorAt(text_, at_ + 8)))
      return at_ + 8;
    return 0;
  }

  int match(size_t end, uint32_t options) {
    return pcre2_match(graphemeCluster(), reinterpret_cast<PCRE2_SPTR>(text_.data() + at_), end - at_, 0,
                       PCRE2_ANCHORED | options, match_, nullptr);
  }

  std::string_view text_;
  size_t at_, stretchEnd_;
  pcre2_match_data* match_;
};

constexpr std::string_view kMarker = "\u2026";
constexpr size_t kLongestCharacter = 4;

// Whether the end's first cluster would join the marker: marks that followed a line end or
// another control in the text, which would be drawn on the marker.
bool joinsTheMarker(std::string_view end) {
  const std::string joined = std::string(kMarker) + std::string(end.substr(0, 8));
  return ClusterWalk(joined).next() > kMarker.size();
}

// Whether the printable ASCII character at `at` (after another character) starts a cluster: it
// does unless what it follows is a prepended mark (a break before it depends on that alone).
bool asciiStartsACluster(std::string_view text, size_t at) {
  size_t before = at - 1;
  while (before > 0 && at - before < kLongestCharacter && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80)
    --before;
  if (static_cast<unsigned char>(text[before]) < 0x80 || utf16::wellFormedLength(text, before) != at - before)
    return true;
  return ClusterWalk(text.substr(before, at + 1 - before)).next() == at - before;
}

// Whether a cluster starts at `at` (after another character) whatever came before it: one starts
// at a control (but a line feed after a carriage return), a line or paragraph separator and a
// direction control, and at most an ASCII character.
bool certainlyStartsACluster(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte == '\n') return text[at - 1] != '\r';
  if (byte < 0x20 || byte == 0x7F) return true;
  if (byte < 0x80) return asciiStartsACluster(text, at);
  if (byte == 0xC2) return at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) < 0xA0 &&
                           static_cast<unsigned char>(text[at + 1]) >= 0x80;
  return (byte == 0xE2 || byte == 0xD8) &&
         (directionControlLength(text, at) || text.compare(at, 3, "\u2028") == 0 || text.compare(at, 3, "\u2029") == 0);
}

// The first bytes of every character that may certainly start a cluster: ASCII, C1 controls,
// ALM, the other direction controls and the separators, flag letters.
constexpr auto kMayStartACluster = [] {
  std::array<bool, 256> may{};
  for (int byte = 0; byte < 0x80; ++byte) may[byte] = true;
  may[0xC2] = may[0xD8] = may[0xE2] = may[0xF0] = true;
  return may;
}();

// The nearest place at or before `from` where a cluster certainly starts, `notBefore` (where one
// starts) if none lies after it. In a run of flag letters that is every other one from the run's
// start, which is counted once.
size_t certainStartBefore(std::string_view text, size_t from, size_t notBefore) {
  for (size_t at = from; at > notBefore; --at) {
    if (!kMayStartACluster[static_cast<unsigned char>(text[at])]) continue;
    if (regionalIndicatorAt(text, at)) {
      size_t run = at;
      while (run >= notBefore + 4 && regionalIndicatorAt(text, run - 4)) run -= 4;
      const size_t pair = run + (at - run) / 8 * 8;
      if (pair > run || run == notBefore) return pair;
      at = run;  // the run's first letter may join what it follows
    } else if (certainlyStartsACluster(text, at)) {
      return at;
    }
  }
  return notBefore;
}

// The end of the longest start of whole clusters that, with what ends the directions it leaves
// open, fits in `room` bytes. Only the text to two characters past the room is read: where a
// cluster ends depends on the character after it, never on one further on.
size_t keptStartEnd(std::string_view text, size_t room) {
  text = text.substr(0, room + 2 * kLongestCharacter);
  ClusterWalk walk(text);
  size_t kept = 0;
  OpenDirections open;
  while (walk.at() < text.size() && walk.at() <= room) {
    open.follow(directionMarkAt(text, walk.at()));  // each mark is a cluster of its own
    const size_t at = walk.next();
    if (at + open.endingBytes() <= room) kept = at;
  }
  return kept;
}

// Where the kept end starts: the first cluster from `from` on that would not join the marker,
// walked from the nearest place before it where one certainly starts, no further back than
// `notBefore` (where one starts too).
size_t keptEndStart(std::string_view text, size_t from, size_t notBefore) {
  ClusterWalk walk(text, certainStartBefore(text, from, notBefore));
  while (walk.at() < from) walk.next();
  while (walk.at() < text.size() && joinsTheMarker(text.substr(walk.at()))) walk.next();
  return walk.at();
}

// The start with what ends the directions it leaves open.
std::string startEnded(std::string_view start) {
  OpenDirections open;
  for (size_t at = 0; at < start.size(); ++at) open.follow(directionMarkAt(start, at));
  return std::string(start) + open.endings();
}

// The end read on its own: an ending whose opening was cut away is left out, and so is an
// embedding the end opened inside an isolate whose opening was cut away, which that isolate's
// ending would have ended.
std::string endOnItsOwn(std::string_view end) {
  std::vector<bool> leftOut(end.size());  // by the first byte of each mark
  OpenDirections open;
  for (size_t at = 0; at < end.size(); ++at) {
    const DirectionMark mark = directionMarkAt(end, at);
    if (open.follow(mark, at)) continue;
    leftOut[at] = true;
    if (mark == DirectionMark::EndsIsolate)
      for (const size_t opened : open.forget()) leftOut[opened] = true;
  }
  std::string out;
  out.reserve(end.size());
  for (size_t at = 0; at < end.size(); ++at) {
    if (leftOut[at]) at += kEndIsolate.size() - 1;  // every mark is three bytes
    else out += end[at];
  }
  return out;
}

} // namespace

std::string cutInTheMiddle(std::string_view text, size_t mostBytes) {
  if (text.size() <= mostBytes) return std::string(text);
  const std::string_view start = text.substr(0, keptStartEnd(text, mostBytes / 2));
  const size_t endStart = keptEndStart(text, text.size() - mostBytes / 2, start.size());
  return startEnded(start) + std::string(kMarker) + endOnItsOwn(text.substr(endStart));
}

} // namespace runtime
