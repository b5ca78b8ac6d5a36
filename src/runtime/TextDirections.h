#pragma once
// The characters of Unicode's bidirectional algorithm that set a text's direction by hand, and
// the stack of embeddings, overrides and isolates they leave open at a point of a text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// What a character does to the algorithm's stack of explicit directions.
enum class DirectionMark { None, Embeds, Isolates, EndsEmbedding, EndsIsolate };

// The mark of the UTF-8 character at `at` (LRE, RLE, LRO, RLO; LRI, RLI, FSI; PDF; PDI).
DirectionMark directionMarkAt(std::string_view text, size_t at);
// The bytes of the direction control at `at` (those marks, LRM, RLM and ALM); 0 for anything else.
size_t directionControlLength(std::string_view text, size_t at);

constexpr std::string_view kFirstStrongIsolate = "\u2068", kEndEmbedding = "\u202C", kEndIsolate = "\u2069";

// The directions open, as the algorithm matches marks: a PDF ends the innermost one if that is no
// isolate, a PDI the innermost isolate and all opened inside it. A paragraph's end would end them
// all, but no text this serves has one inside: the box lays out line ends as line separators,
// and the fatal line escapes them.
class OpenDirections {
public:
  // False for an ending that ends nothing, which the algorithm passes over. `at` is where the
  // mark stands, for forget.
  bool follow(DirectionMark mark, size_t at = 0);
  // What ends every one, the innermost first.
  std::string endings() const;
  size_t endingBytes() const { return open_.size() * kEndEmbedding.size(); }
  // Where those open stand, the outermost first; they are forgotten.
  std::vector<size_t> forget();

private:
  struct Open {
    DirectionMark mark;
    size_t at;
  };
  std::vector<Open> open_;
  size_t isolates_ = 0;
};

} // namespace runtime
