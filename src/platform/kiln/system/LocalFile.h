#pragma once
// Whole-file reads with a size limit and writes that replace a file in one
// step: a temporary file beside it is written, synced and renamed over it, so
// the old content stays whole until the new one is on disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace kiln::system {

// Which file a name held: its device and inode (of where a link leads; of the link itself when it
// leads nowhere readable).
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileRead {
  enum class Status { Read, Missing, TooLarge, Failed };
  Status status = Status::Missing;
  std::string content;    // the whole file when Read
  std::string reason;     // why, when Failed
  FileIdentity identity;  // the file looked at, unless Missing
};

FileRead readFile(const std::filesystem::path& file, uintmax_t maxBytes);

// "<file>.tmp": where a replacement of the file is written first.
std::filesystem::path temporaryOf(const std::filesystem::path& file);

// Makes the missing folders, then replaces the file's content through
// temporaryOf(file); false and why on any failure, with the old file untouched.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string* reason);

enum class Move { Moved, NameTaken, Changed, Failed };

// Renames the file (or a link in its place) to `to` while it is still the one read, never over
// anything at `to`, and syncs the folder so that the move is on disk before anything takes the
// old name. NameTaken: anything holds `to`; Changed: the file is gone or another stands in its
// place, and is left alone (one that took its place just before the rename is put back);
// Failed: why, with the file where it was.
Move moveIfUnchanged(const std::filesystem::path& file, const FileIdentity& read, const std::filesystem::path& to,
                     std::string* reason);
// The rename of moveIfUnchanged as a second name and then the old one's removal, for file systems
// that refuse a rename that must not replace; it checks nothing first. If another file takes the
// old name between the two steps, both stay.
Move moveByLink(const std::filesystem::path& file, const std::filesystem::path& to, std::string* reason);

// Removes the "<file>.tmp" of a replacement that never finished (the process was killed
// during it); anything but a plain file or a link there is left alone.
void removeUnfinishedReplacement(const std::filesystem::path& file);

// State below is read by tests and friends; not part of the interface.
// Called in every move between its check that the file is unchanged and the rename (nothing: none).
void _holdBeforeMove(std::function<void()> hold);

} // namespace kiln::system
