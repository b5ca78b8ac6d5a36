#pragma once
// Text a message carries from outside (a path, an asset id, a display name) may hold direction
// controls that, read on in the message, would turn the message's own words after it around. A
// message marks each such piece with `carried`, between two noncharacters (U+FDD0, U+FDD1, kept
// by Unicode for a program's inner use); the box isolates each piece it shows, and the line on
// standard error (oneLine) leaves the marks out, so the message reads there as it was built.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// The piece between the marks; a mark of its own is U+FFFD, so that it cannot end the piece.
std::string carried(std::string_view text);

// The bytes of a mark `carried` puts at `at`; 0 for anything else.
size_t carriedMarkLength(std::string_view text, size_t at);

// The message with each piece isolated as Unicode's bidirectional algorithm reads it: FSI, the
// piece with what ends the embeddings, overrides and isolates it leaves open, PDI. A PDF or PDI
// in the piece that ends nothing opened in it is left out, so none ends the isolate around it or
// anything outside; an unended piece ends with the message, an end without a piece is left out.
std::string withCarriedIsolated(std::string_view message);

} // namespace runtime
