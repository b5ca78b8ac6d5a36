#pragma once
// Whole-file reads with a size limit, and moves of a file that never replace what holds the new
// name (FileReplacement.h replaces a file's content).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kiln::system::files {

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

// Which file the descriptor has open; none when fstat fails (errno).
std::optional<FileIdentity> identityOfOpen(int fd);

// The longest name that a replacement or a move of the file gives a file of its own beside it.
std::filesystem::path longestNameBeside(const std::filesystem::path& file);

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
// renaming it to a name of its own ("<file>.drop-" and 16 hex digits), read-locked while the move
// decides, and removing that only when it is the file linked: a file another game renamed over
// the old name between the two steps is put back (putBackDropped), so both stay. What a game
// killed meanwhile leaves there, tidyLeftovers settles.
Move moveByLink(const std::filesystem::path& file, const std::filesystem::path& to, std::string* reason);

// The file at a dropped name goes back to the file's name: linked there and the dropped name
// removed, unless a later save (a file) took the name: it replaced this one, as one save replaces
// another, and anything else there leaves the dropped name as it is. Renamed back where the link
// fails otherwise, so that it is never lost.
void putBackDropped(const std::filesystem::path& dropped, const std::filesystem::path& file);

// State below is read by tests and friends; not part of the interface.
// Called in every move between its check that the file is unchanged and the rename, and in
// moveByLink between the link and the old name's removal (nothing: none).
void _holdBeforeMove(std::function<void()> hold);
// Called in moveByLink once the old name is at its dropped name and locked, before it is removed
// or put back (nothing: none).
void _holdWhileDropped(std::function<void()> hold);

} // namespace kiln::system::files
