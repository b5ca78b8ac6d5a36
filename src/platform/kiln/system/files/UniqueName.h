#pragma once
// Names for a game's own short-lived files beside a file: "<file>.<tag>-" and 16 random hex
// digits, so that two games working on one file never pick the same one.
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace kiln::system::files {

// What the names are for: a replacement's temporary file, an old name on its way out of a move.
inline constexpr std::string_view temporaryTag = "tmp";
inline constexpr std::string_view droppedTag = "drop";

std::filesystem::path uniqueNameBeside(const std::filesystem::path& file, std::string_view tag);

// Whether `name` (a name in the file's folder) is one uniqueNameBeside gives for the file and tag.
bool isUniqueNameBeside(const std::filesystem::path& name, const std::filesystem::path& file, std::string_view tag);

// How many bytes uniqueNameBeside adds to the file's name for the tag.
size_t uniqueNameBytes(std::string_view tag);

} // namespace kiln::system::files
