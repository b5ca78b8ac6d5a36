#pragma once
// Every picture, sound and data file of the engine's embedded resources, as committed under resources/.
#include <cstdint>
#include <string>
#include <vector>

namespace resourcemaker {

struct ResourceFile {
  std::string path; // below resources/, with "/" between folders
  std::vector<uint8_t> bytes;
};

// In a fixed order; the same bytes on every run.
std::vector<ResourceFile> makeResourceFiles();

// "a.b._C.D" → "a/b/_C/D.png": where a bitmap class's picture lives.
std::string classPicturePath(const std::string& classPath);

} // namespace resourcemaker
