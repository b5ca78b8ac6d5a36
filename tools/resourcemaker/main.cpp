// Writes the engine's pictures, sounds and data files into the given resources folder.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "resourcemaker/ResourceFiles.h"

// Returns 2 for wrong usage and 1 at the first file that fails, leaving those already written in
// place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RESOURCES_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const resourcemaker::ResourceFile& file : resourcemaker::makeResourceFiles()) {
    const std::filesystem::path path = root / file.path;
    // The output stream creates files but not folders, so the parents must exist first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    // Also catches a failed open, since the stream stays in its failed state through the write.
    if (!out) {
      std::fprintf(stderr, "make-resources: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%7zu  %s\n", file.bytes.size(), file.path.c_str());
  }
  return 0;
}
