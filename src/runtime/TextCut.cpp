#include "runtime/TextCut.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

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

// Whether a cluster starts at `at` whatever came before: an ASCII control does (but a line feed
// after a carriage return), and so does a printable ASCII character after another ASCII one
// (nothing joins it to what it follows but a prepended mark, which is not ASCII).
bool certainlyStartsACluster(std::string_view text, size_t at) {
  if (at == 0) return true;
  const auto byte = static_cast<unsigned char>(text[at]), before = static_cast<unsigned char>(text[at - 1]);
  if (byte >= 0x80) return false;
  if (byte == '\n') return before != '\r';
  return byte < 0x20 || byte == 0x7F || before < 0x80;
}

// The clusters of a text one after another, from a place where one starts. The library reads
// each well-formed stretch checked once (its own check would read to the text's end at every
// call); a byte that starts no character is a cluster of its own.
class ClusterWalk {
public:
  ClusterWalk(std::string_view text, size_t from)
      : text_(text), at_(from), match_(pcre2_match_data_create_from_pattern(graphemeCluster(), nullptr)) {
    if (!match_) throw std::bad_alloc();
  }
  ~ClusterWalk() { pcre2_match_data_free(match_); }
  ClusterWalk(const ClusterWalk&) = delete;
  ClusterWalk& operator=(const ClusterWalk&) = delete;

  // Steps over the cluster the walk stands at and answers where it ends.
  size_t next() {
    // An ASCII character before another, or at the end, is a cluster alone: no call to the library.
    if (static_cast<unsigned char>(text_[at_]) < 0x80 &&
        (at_ + 1 == text_.size() || certainlyStartsACluster(text_, at_ + 1)))
      return ++at_;
    if (at_ >= stretchEnd_) {
      stretchStart_ = stretchEnd_ = at_;
      while (stretchEnd_ < text_.size()) {
        const size_t length = utf16::wellFormedLength(text_, stretchEnd_);
        if (length == 0) break;
        stretchEnd_ += length;
      }
      if (stretchEnd_ == at_) return ++at_;
    }
    const int found = pcre2_match(graphemeCluster(), reinterpret_cast<PCRE2_SPTR>(text_.data() + stretchStart_),
                                  stretchEnd_ - stretchStart_, at_ - stretchStart_,
                                  PCRE2_ANCHORED | PCRE2_NO_UTF_CHECK, match_, nullptr);
    if (found < 0) throw std::logic_error("no grapheme cluster where a character starts");
    return at_ = stretchStart_ + pcre2_get_ovector_pointer(match_)[1];
  }

private:
  std::string_view text_;
  size_t at_, stretchStart_ = 0, stretchEnd_ = 0;
  pcre2_match_data* match_;
};

// What a character does to the bidirectional algorithm's stack of explicit directions.
enum class Mark { None, Embeds, Isolates, EndsEmbedding, EndsIsolate };
struct MarkBytes {
  std::string_view bytes;
  Mark mark;
};
constexpr MarkBytes kMarks[] = {
    {"\u202A", Mark::Embeds},        {"\u202B", Mark::Embeds},        {"\u202D", Mark::Embeds},
    {"\u202E", Mark::Embeds},        {"\u2066", Mark::Isolates},      {"\u2067", Mark::Isolates},
    {"\u2068", Mark::Isolates},      {"\u202C", Mark::EndsEmbedding}, {"\u2069", Mark::EndsIsolate},
};
constexpr std::string_view kEndEmbedding = "\u202C", kEndIsolate = "\u2069";

Mark markAt(std::string_view text, size_t at) {
  if (text[at] != '\xE2') return Mark::None;  // the first byte of every one
  for (const MarkBytes& mark : kMarks)
    if (text.substr(at, mark.bytes.size()) == mark.bytes) return mark.mark;
  return Mark::None;
}

// The embeddings, overrides and isolates open at a point of a text, as the algorithm matches
// them: a PDF ends the innermost one if that is no isolate, a PDI the innermost isolate and all
// opened inside it. A paragraph's end would end them all, but neither text the cut serves has one
// inside: the box lays out line ends as line separators, and the fatal line escapes them; an
// ending too many where one has is passed over.
class OpenDirections {
public:
  // False for an ending that ends nothing (the algorithm passes over it).
  bool follow(Mark mark) {
    switch (mark) {
      case Mark::Embeds:
      case Mark::Isolates:
        open_.push_back(mark);
        isolates_ += mark == Mark::Isolates;
        return true;
      case Mark::EndsEmbedding:
        if (open_.empty() || open_.back() != Mark::Embeds) return false;
        open_.pop_back();
        return true;
      case Mark::EndsIsolate:
        if (isolates_ == 0) return false;
        while (open_.back() != Mark::Isolates) open_.pop_back();
        open_.pop_back();
        --isolates_;
        return true;
      case Mark::None: return true;
    }
    return true;
  }
  // What ends every one, the innermost first.
  std::string endings() const {
    std::string out;
    for (auto mark = open_.rbegin(); mark != open_.rend(); ++mark)
      out += *mark == Mark::Isolates ? kEndIsolate : kEndEmbedding;
    return out;
  }
  size_t endingBytes() const { return open_.size() * kEndEmbedding.size(); }

private:
  std::vector<Mark> open_;
  size_t isolates_ = 0;
};

// The end of the longest start of whole clusters that, with what ends the directions it leaves
// open, fits in `room` bytes.
size_t keptStartEnd(std::string_view text, size_t room) {
  size_t kept = 0;
  ClusterWalk walk(text, 0);
  OpenDirections open;
  for (size_t at = 0; at < text.size() && at <= room;) {
    open.follow(markAt(text, at));
    at = walk.next();
    if (at + open.endingBytes() <= room) kept = at;
  }
  return kept;
}

// What ends the directions a start leaves open.
std::string endingsOf(std::string_view start) {
  OpenDirections open;
  for (size_t at = 0; at < start.size(); ++at) open.follow(markAt(start, at));
  return open.endings();
}

constexpr std::string_view kMarker = "\u2026";

// Whether the end's first cluster would join the marker: marks that followed a line end or
// another control in the text, which would be drawn on the marker.
bool joinsTheMarker(std::string_view end) {
  const std::string joined = std::string(kMarker) + std::string(end.substr(0, 8));
  return ClusterWalk(joined, 0).next() > kMarker.size();
}

// Where the kept end starts: the first cluster's start from `from` on, found by walking from a
// place where one certainly starts, no further back than `notBefore` (where one starts too).
size_t keptEndStart(std::string_view text, size_t from, size_t notBefore) {
  size_t start = from;
  while (start > notBefore && !certainlyStartsACluster(text, start)) --start;
  ClusterWalk walk(text, start);
  while (start < from || (start < text.size() && joinsTheMarker(text.substr(start)))) start = walk.next();
  return start;
}

// The end read on its own: an ending whose opening was cut away is left out.
std::string withoutStrayEndings(std::string_view end) {
  std::string out;
  out.reserve(end.size());
  OpenDirections open;
  for (size_t at = 0; at < end.size();) {
    const size_t length = std::max<size_t>(1, utf16::wellFormedLength(end, at));
    if (open.follow(markAt(end, at))) out.append(end.substr(at, length));
    at += length;
  }
  return out;
}

} // namespace

std::string cutInTheMiddle(std::string_view text, size_t mostBytes) {
  if (text.size() <= mostBytes) return std::string(text);
  const std::string_view start = text.substr(0, keptStartEnd(text, mostBytes / 2));
  const size_t endStart = keptEndStart(text, text.size() - mostBytes / 2, start.size());
  return std::string(start) + endingsOf(start) + std::string(kMarker) + withoutStrayEndings(text.substr(endStart));
}

} // namespace runtime
