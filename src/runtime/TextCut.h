#pragma once
// A text too long to show whole (a message naming a file of a thousand folders) as its start and
// its end, the reason, around "…". Each kept part is a whole number of characters as a reader
// sees them (grapheme clusters: a letter and its marks, an emoji sequence, a flag, CRLF) and
// reads in its own direction: an embedding, override or isolate still open where the start is cut
// is closed before the marker, and a closing mark in the end whose opening was cut away is dropped,
// with the embeddings the end opened inside an isolate whose opening was cut away. It takes time
// in proportion to the text, whatever it holds (a megabyte of flags, of marks, of controls).
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// The text as it is when it has at most mostBytes bytes; otherwise its start and its end around
// "…", at most mostBytes bytes and the marker's three. Bytes that start no character are kept,
// each as a character of its own.
std::string cutInTheMiddle(std::string_view text, size_t mostBytes);

} // namespace runtime
