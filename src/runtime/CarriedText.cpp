/*
 * Marks outside text while a message is built, then turns each marked piece into a Unicode isolate
 * for display. `carried` writes the marks; `withCarriedIsolated` later scans the finished message
 * for them, keeping one OpenDirections per open piece on a stack.
 */
#include "runtime/CarriedText.h"

#include <vector>

#include "runtime/TextDirections.h"

namespace runtime {

namespace {
constexpr std::string_view kPieceStarts = "\uFDD0", kPieceEnds = "\uFDD1", kReplacement = "\uFFFD";
} // namespace

// `at` must not pass text.size(), or substr throws; a tail shorter than a mark just fails to
// match.
size_t carriedMarkLength(std::string_view text, size_t at) {
  const std::string_view here = text.substr(at, kPieceStarts.size());
  return here == kPieceStarts || here == kPieceEnds ? here.size() : 0;
}

std::string carried(std::string_view text) {
  std::string out(kPieceStarts);
  // U+FFFD takes three bytes like a mark, so replacing never outgrows this.
  out.reserve(text.size() + 2 * kPieceStarts.size());
  for (size_t at = 0; at < text.size();) {
    const size_t mark = carriedMarkLength(text, at);
    if (mark) out += kReplacement;
    else out += text[at];
    at += mark ? mark : 1;
  }
  return out += kPieceEnds;
}

std::string withCarriedIsolated(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  std::vector<OpenDirections> pieces;  // the innermost last
  for (size_t at = 0; at < message.size();) {
    const std::string_view here = message.substr(at, kPieceStarts.size());
    if (here == kPieceStarts || here == kPieceEnds) {
      if (here == kPieceStarts) {
        out += kFirstStrongIsolate;
        pieces.emplace_back();
      } else if (!pieces.empty()) {
        out += pieces.back().endings();
        out += kEndIsolate;
        pieces.pop_back();
      }
      at += here.size();
      continue;
    }
    // Text outside a piece is copied unexamined; the empty test must come first, as back() needs
    // an element.
    if (pieces.empty() || pieces.back().follow(directionMarkAt(message, at))) out += message[at];
    else at += kEndIsolate.size() - 1;  // an ending of nothing in the piece, all three bytes
    ++at;
  }
  for (; !pieces.empty(); pieces.pop_back()) out += pieces.back().endings() + std::string(kEndIsolate);
  return out;
}

} // namespace runtime
