#pragma once
// A file path as a message shows it: as a player would type it, naming the same file.
#include <string>

namespace kiln::system::files {

// Drops every "." folder after another folder ("/game/./assets" shows as "/game/assets"). A
// leading "./" stays, and so does "..": through a link it need not lead back the way it came.
std::string shownPath(std::string path);

} // namespace kiln::system::files
