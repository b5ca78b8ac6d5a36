#pragma once
// What another program may do to a save file behind the game's back, each leaving other bytes, or
// none, at its name. The names it uses beside the file ("<file>.other", "<file>.kept") are free
// again after each.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

struct ChangeBehind {
  const char* kind;
  std::function<void()> change;
};

inline std::vector<ChangeBehind> changesBehind(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  const auto beside = [file](const char* tag) { return fs::path(file.string() + tag); };
  const auto write = [](const fs::path& at, const std::string& content) { std::ofstream(at, std::ios::binary) << content; };
  const auto renameOver = [=](const std::string& content) {
    write(beside(".other"), content);
    fs::rename(beside(".other"), file);
  };
  return {
      {"rewritten in place", [=] { write(file, "oy6:volumezg"); }},
      {"truncated to 0 bytes", [=] { fs::resize_file(file, 0); }},
      // As a file system hands a freed inode number to the next file: the file read is at the
      // name again, with other bytes.
      {"replaced twice, the inode given back",
       [=] {
         fs::create_hard_link(file, beside(".kept"));
         renameOver("oy6:volumezg");
         write(beside(".kept"), "oy4:mutetg");
         fs::rename(beside(".kept"), file);
       }},
      {"deleted", [=] { fs::remove(file); }},
      {"deleted and made again",
       [=] {
         fs::remove(file);
         write(file, "oy6:volumezg");
       }},
      {"replaced by another game's save", [=] { renameOver("oy6:volumezg"); }},
  };
}

} // namespace test_support
