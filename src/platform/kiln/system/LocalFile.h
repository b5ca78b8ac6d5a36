#pragma once
// Whole-file reads with a size limit and writes that replace a file in one
// step: a temporary file of this write's own beside it is written, synced and
// renamed over it, so the old content stays whole until the new one is on disk,
// and two games replacing one file each put one whole file there.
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

// The longest name that a replacement or a move of the file gives a file of its own beside it.
std::filesystem::path longestNameBeside(const std::filesystem::path& file);

// Makes the missing folders, then replaces the file's content through a temporary file
// ("<file>.tmp-" and 16 random hex digits, made with O_EXCL and locked while it is written);
// false and why on any failure, with the old file untouched and the temporary removed.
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
// that refuse a rename that must not replace; it checks nothing first. The old name is removed by
// renaming it to a name of its own ("<file>.drop-" and 16 hex digits) and removing that only when
// it is the file linked: a file another game renamed over the old name between the two steps is
// put back, so both stay.
Move moveByLink(const std::filesystem::path& file, const std::filesystem::path& to, std::string* reason);

// Removes the temporary files of replacements that never finished (a game was killed during one):
// each that no living game holds locked, and links at their names; a living game's stays.
void removeUnfinishedReplacements(const std::filesystem::path& file);

// State below is read by tests and friends; not part of the interface.
// Called in every move between its check that the file is unchanged and the rename, and in
// moveByLink between the link and the old name's removal (nothing: none).
void _holdBeforeMove(std::function<void()> hold);
// Called in every replacement between the synced temporary and its rename (nothing: none).
void _holdBeforeRename(std::function<void()> hold);

} // namespace kiln::system
