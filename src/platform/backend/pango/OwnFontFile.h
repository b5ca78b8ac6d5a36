#pragma once
// A font the program carries in its executable, as a file that fontconfig, FreeType and HarfBuzz
// open by name (fontconfig takes application fonts only as files): an anonymous file in memory
// (memfd), or where the kernel makes none an unlinked temporary file, both named through
// /proc/self/fd. Each font's file is made once a process and never closed, since cairo may open
// the font again by that name at any time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace backend::pango {

// The file's name; nothing when no such file can be made.
std::optional<std::string> ownFontFile(const std::vector<uint8_t>& bytes);

} // namespace backend::pango
