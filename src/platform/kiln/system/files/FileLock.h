#pragma once
// Open-file-description locks on the whole of a file, which tell a living game's files from those
// of a game that was killed: the kernel drops such a lock when the game ends, however it ends, and
// another open of the same file in one game conflicts with it as another game's would.
#include <fcntl.h>

#include <filesystem>

namespace kiln::system::files {

// F_RDLCK or F_WRLCK on the whole file, without waiting; false (errno) when refused or unknown.
bool lockWhole(int fd, short type);

// Whether the name (never where a link leads) still holds the file open at fd.
bool nameHolds(const std::filesystem::path& name, int fd);

} // namespace kiln::system::files
