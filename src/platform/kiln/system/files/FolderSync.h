#pragma once
#include <filesystem>

namespace kiln::system::files {

// Puts the folder's names on disk (a rename is there only then); a failure here loses nothing.
void syncFolder(const std::filesystem::path& folder);

} // namespace kiln::system::files
