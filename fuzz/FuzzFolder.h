#pragma once
// A fresh folder for a fuzz target's files, removed when the target ends. It is made in memory
// where the system has such a folder: every flush syncs to disk, a hundred times faster there.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline std::filesystem::path makeFuzzFolder(const std::string& name) {
  namespace fs = std::filesystem;
  static fs::path made;
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / ("ozmira-fuzz-" + name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) std::abort();
  made = pattern;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(made, ignored);
  });
  return made;
}

} // namespace fuzz
