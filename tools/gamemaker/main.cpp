// Writes the game's pictures and music below the given project root; with more arguments, only
// the files named (e.g. assets/images/ozmi.png).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gamemaker/GameFiles.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROJECT_ROOT [FILE...]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::vector<std::string> only(argv + 2, argv + argc);
  for (const gamemaker::GameFile& file : gamemaker::makeGameFiles(only)) {
    const std::filesystem::path path = root / file.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "make-game-assets: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%8zu  %s\n", file.bytes.size(), file.path.c_str());
  }
  return 0;
}
