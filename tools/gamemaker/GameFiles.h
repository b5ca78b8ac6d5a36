#pragma once
// Every picture and the music of the game, as committed under assets/.
#include <cstdint>
#include <string>
#include <vector>

namespace gamemaker {

struct GameFile {
  std::string path; // below the project's root, with "/" between folders
  std::vector<uint8_t> bytes;
};

// In a fixed order; the same bytes on every run. Only the files named, when names are given.
std::vector<GameFile> makeGameFiles(const std::vector<std::string>& only = {});

} // namespace gamemaker
