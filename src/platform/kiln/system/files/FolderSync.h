#pragma once
#include <filesystem>
#include <string>

namespace kiln::system::files {

// Puts the folder's names on disk (a rename is there only then); why it could not, or "".
std::string syncFolder(const std::filesystem::path& folder);

} // namespace kiln::system::files
