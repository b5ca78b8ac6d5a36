#pragma once
// Whole-file reads with a size limit and writes that replace a file in one
// step: a temporary file beside it is written, synced and renamed over it, so
// the old content stays whole until the new one is on disk.
#include <cstdint>
#include <filesystem>
#include <string>

namespace kiln::system {

struct FileRead {
  enum class Status { Read, Missing, TooLarge, Failed };
  Status status = Status::Missing;
  std::string content;  // the whole file when Read
  std::string reason;   // why, when Failed
};

FileRead readFile(const std::filesystem::path& file, uintmax_t maxBytes);

// "<file>.tmp": where a replacement of the file is written first.
std::filesystem::path temporaryOf(const std::filesystem::path& file);

// Makes the missing folders, then replaces the file's content through
// temporaryOf(file); false and why on any failure, with the old file untouched.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string* reason);

// Renames the file to `to`, replacing a file or a link there, and syncs the
// folder so that the move is on disk before anything takes the old name; false and why on failure,
// with the file where it was.
bool moveFile(const std::filesystem::path& file, const std::filesystem::path& to, std::string* reason);

// Removes the "<file>.tmp" of a replacement that never finished (the process was killed
// during it); anything but a plain file or a link there is left alone.
void removeUnfinishedReplacement(const std::filesystem::path& file);

} // namespace kiln::system
