#include "runtime/TextCut.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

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

bool regionalIndicatorAt(std::string_view text, size_t at) {
  return text.size() - at >= 4 && text.compare(at, 3, "\xF0\x9F\x87") == 0 &&
         static_cast<unsigned char>(text[at + 3]) >= 0xA6;
}

// The clusters of a text one after another from its start. Each is matched from where it starts
// with nothing before it in the library's sight: a cluster starts there, so what came before
// changes nothing, and the library does not count back over a run of flags at every pair. A
// well-formed stretch is checked once (the library's own check would read to its end each time);
// a byte that starts no character is a cluster of its own.
class ClusterWalk {
public:
  explicit ClusterWalk(std::string_view text)
      : text_(text), match_(pcre2_match_data_create_from_pattern(graphemeCluster(), nullptr)) {
    if (!match_) throw std::bad_alloc();
  }
  ~ClusterWalk() { pcre2_match_data_free(match_); }
  ClusterWalk(const ClusterWalk&) = delete;
  ClusterWalk& operator=(const ClusterWalk&) = delete;

  size_t at() const { return at_; }

  // Steps over the cluster the walk stands at (there is one) and answers where it ends.
  size_t next() {
    if (const size_t plain = plainClusterEnd()) return at_ = plain;
    if (at_ >= stretchEnd_) {
      stretchEnd_ = at_;
      while (stretchEnd_ < text_.size()) {
        const size_t length = utf16::wellFormedLength(text_, stretchEnd_);
        if (length == 0) break;
        stretchEnd_ += length;
      }
      if (stretchEnd_ == at_) return ++at_;
    }
    const int found = pcre2_match(graphemeCluster(), reinterpret_cast<PCRE2_SPTR>(text_.data() + at_),
                                  stretchEnd_ - at_, 0, PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, match_, nullptr);
    if (found < 0) throw std::logic_error("no grapheme cluster where a character starts");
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

  std::string_view text_;
  size_t at_ = 0, stretchEnd_ = 0;
  pcre2_match_data* match_;
};

constexpr std::string_view kMarker = "\u2026";

// Whether the end's first cluster would join the marker: marks that followed a line end or
// another control in the text, which would be drawn on the marker.
bool joinsTheMarker(std::string_view end) {
  const std::string joined = std::string(kMarker) + std::string(end.substr(0, 8));
  return ClusterWalk(joined).next() > kMarker.size();
}

// The end of the longest start of whole clusters that, with what ends the directions it leaves
// open, fits in `room` bytes; the walk stands at the first cluster past it.
size_t keptStartEnd(std::string_view text, size_t room, ClusterWalk& walk) {
  size_t kept = 0;
  OpenDirections open;
  while (walk.at() < text.size() && walk.at() <= room) {
    open.follow(directionMarkAt(text, walk.at()));  // each mark is a cluster of its own
    const size_t at = walk.next();
    if (at + open.endingBytes() <= room) kept = at;
  }
  return kept;
}

// Where the kept end starts: the first cluster from `from` on that would not join the marker.
size_t keptEndStart(std::string_view text, size_t from, ClusterWalk& walk) {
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
  ClusterWalk walk(text);
  const std::string_view start = text.substr(0, keptStartEnd(text, mostBytes / 2, walk));
  const size_t endStart = keptEndStart(text, text.size() - mostBytes / 2, walk);
  return startEnded(start) + std::string(kMarker) + endOnItsOwn(text.substr(endStart));
}

} // namespace runtime
