#pragma once
// What games killed while working on a file left beside it: a replacement's temporary
// ("<file>.tmp-…"), and the old name a move by link had renamed to a name of its own on the way
// out ("<file>.drop-…"). Each is tidied only when no living game holds it locked.
#include <filesystem>

namespace kiln::system::files {

// Removes the temporaries, and links at their names. A dropped name is removed when another name
// holds its file too (the file moved aside), and otherwise put back at the file's name, which it
// then held alone: unless a later save took that name, it is the only copy of a save.
void tidyLeftovers(const std::filesystem::path& file);

} // namespace kiln::system::files
