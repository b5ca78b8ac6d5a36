/*
 * Recognises direction controls by comparing their UTF-8 bytes with one table, and keeps a stack
 * of those still open. A caller passes the marks to follow in text order; endings then spells out
 * what closes the stack, and forget empties it. The count of isolates moves with the stack, so an
 * isolate's ending that has no opening is refused without a search.
 */
#include "runtime/TextDirections.h"

namespace runtime {

namespace {
struct MarkBytes {
  std::string_view bytes;
  DirectionMark mark;
};
// The last three open and close nothing; they are listed so that directionControlLength knows
// their size.
constexpr MarkBytes kMarks[] = {
    {"\u202A", DirectionMark::Embeds},        {"\u202B", DirectionMark::Embeds},
    {"\u202D", DirectionMark::Embeds},        {"\u202E", DirectionMark::Embeds},
    {"\u2066", DirectionMark::Isolates},      {"\u2067", DirectionMark::Isolates},
    {"\u2068", DirectionMark::Isolates},      {"\u202C", DirectionMark::EndsEmbedding},
    {"\u2069", DirectionMark::EndsIsolate},   {"\u200E", DirectionMark::None},
    {"\u200F", DirectionMark::None},          {"\u061C", DirectionMark::None},
};

// The table's entry for the character at `at`, if it is one of them.
const MarkBytes* controlAt(std::string_view text, size_t at) {
  if (text[at] != '\xE2' && text[at] != '\xD8') return nullptr;  // the first byte of every one
  // Near the text's end substr gives fewer bytes, so a mark cut short compares unequal and is not
  // read past the end.
  for (const MarkBytes& mark : kMarks)
    if (text.substr(at, mark.bytes.size()) == mark.bytes) return &mark;
  return nullptr;
}
} // namespace

DirectionMark directionMarkAt(std::string_view text, size_t at) {
  const MarkBytes* control = controlAt(text, at);
  return control ? control->mark : DirectionMark::None;
}

size_t directionControlLength(std::string_view text, size_t at) {
  const MarkBytes* control = controlAt(text, at);
  return control ? control->bytes.size() : 0;
}

bool OpenDirections::follow(DirectionMark mark, size_t at) {
  switch (mark) {
    case DirectionMark::Embeds:
    case DirectionMark::Isolates:
      open_.push_back({mark, at});
      isolates_ += mark == DirectionMark::Isolates;
      return true;
    case DirectionMark::EndsEmbedding:
      // Only the top counts: after an embedding and then an isolate, this ending is refused, since
      // it may not reach out of the isolate.
      if (open_.empty() || open_.back().mark != DirectionMark::Embeds) return false;
      open_.pop_back();
      return true;
    case DirectionMark::EndsIsolate:
      // A count above zero guarantees that the loop below meets an isolate before the stack runs
      // out. With embedding, isolate, embedding open, the ending leaves just the first.
      if (isolates_ == 0) return false;
      while (open_.back().mark != DirectionMark::Isolates) open_.pop_back();
      open_.pop_back();
      --isolates_;
      return true;
    case DirectionMark::None: return true;
  }
  return true;
}

std::string OpenDirections::endings() const {
  std::string out;
  out.reserve(endingBytes());
  for (auto open = open_.rbegin(); open != open_.rend(); ++open)
    out += open->mark == DirectionMark::Isolates ? kEndIsolate : kEndEmbedding;
  return out;
}

std::vector<size_t> OpenDirections::forget() {
  std::vector<size_t> places;
  places.reserve(open_.size());
  for (const Open& open : open_) places.push_back(open.at);
  open_.clear();
  // Must go back to zero with the stack, or the next isolate's ending would search an empty one.
  isolates_ = 0;
  return places;
}

} // namespace runtime
