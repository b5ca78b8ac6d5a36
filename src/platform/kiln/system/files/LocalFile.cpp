#include "kiln/system/files/LocalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "kiln/system/files/FileLock.h"
#include "kiln/system/files/FolderSync.h"
#include "kiln/system/files/UniqueName.h"

namespace kiln::system::files {

namespace fs = std::filesystem;

namespace {

FileIdentity identityFrom(const struct stat& seen) {
  return {static_cast<uint64_t>(seen.st_dev), static_cast<uint64_t>(seen.st_ino)};
}

FileRead failed(FileRead out, const std::string& reason) {
  out.status = FileRead::Status::Failed;
  out.reason = reason;
  return out;
}

// Read in pieces, to one past the limit at most: a file that grew meanwhile still counts as
// too large, and a save of a few dozen bytes costs no buffer of the limit's size.
FileRead readPieces(int fd, uintmax_t maxBytes, FileRead out) {
  std::string content;
  char piece[4096];
  while (content.size() <= maxBytes) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failed(std::move(out), "read error");
    if (got == 0) break;
    content.append(piece, static_cast<size_t>(got));
  }
  out.status = content.size() > maxBytes ? FileRead::Status::TooLarge : FileRead::Status::Read;
  if (out.status == FileRead::Status::Read) out.content = std::move(content);
  return out;
}

// Where the name leads, else the link itself (to nothing, or round in a loop); none, and errno,
// when no file has it.
std::optional<FileIdentity> identityOf(const fs::path& file) {
  struct stat seen {};
  if (::stat(file.c_str(), &seen) == 0 || ::lstat(file.c_str(), &seen) == 0) return identityFrom(seen);
  return std::nullopt;
}

} // namespace

std::optional<FileIdentity> identityOfOpen(int fd) {
  struct stat seen {};
  if (::fstat(fd, &seen) != 0) return std::nullopt;
  return identityFrom(seen);
}

FileRead readFile(const fs::path& file, uintmax_t maxBytes) {
  FileRead out;
  struct stat seen {};
  if (::stat(file.c_str(), &seen) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return out;  // missing, or a link to nothing
    const std::string why = std::strerror(errno);
    out.identity = identityOf(file).value_or(FileIdentity{});
    return failed(std::move(out), why);
  }
  out.identity = identityFrom(seen);
  if (!S_ISREG(seen.st_mode)) return failed(std::move(out), "not a regular file");
  if (static_cast<uintmax_t>(seen.st_size) > maxBytes) {
    out.status = FileRead::Status::TooLarge;
    return out;
  }
  // Never waits: a pipe put in its place meanwhile is no regular file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(std::move(out), "cannot be opened");
  // What is read is what a move aside later checks for.
  if (::fstat(fd, &seen) == 0) out.identity = identityFrom(seen);
  out = S_ISREG(seen.st_mode) ? readPieces(fd, maxBytes, std::move(out)) : failed(std::move(out), "not a regular file");
  ::close(fd);
  return out;
}

fs::path longestNameBeside(const fs::path& file) {
  fs::path longest = file;
  longest += std::string(std::max(uniqueNameBytes(temporaryTag), uniqueNameBytes(droppedTag)), 'x');
  return longest;
}

namespace {

// Locks refused this many times, 1 ms apart, leave the dropped name to the tidies.
constexpr int dropLockTries = 100;

std::function<void()>& holdBeforeMove() {
  static std::function<void()> hold;
  return hold;
}

std::function<void()>& holdWhileDropped() {
  static std::function<void()> hold;
  return hold;
}

// The name itself, never where a link leads.
std::optional<FileIdentity> identityOfName(const fs::path& file) {
  struct stat seen {};
  if (::lstat(file.c_str(), &seen) != 0) return std::nullopt;
  return identityFrom(seen);
}

// A move whose folder cannot be synced loses nothing: after a crash the file is at one name or the other.
Move moved(const fs::path& to) {
  const fs::path folder = to.parent_path();
  if (!folder.empty()) syncFolder(folder);
  return Move::Moved;
}

Move notMoved(int error, std::string* reason) {
  if (error == EEXIST) return Move::NameTaken;
  if (error == ENOENT || error == ENOTDIR) return Move::Changed;
  if (reason) *reason = std::strerror(error);
  return Move::Failed;
}

// The dropped name read-locked at fd while the move decides, so that no tidy settles it meanwhile;
// false when it is gone or a tidy has it, which settles it as the move would. What cannot be
// opened to be locked (a link, a file this game may not read) is decided on without a lock (fd -1).
bool holdDropped(const fs::path& dropped, int* fd) {
  *fd = ::open(dropped.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (*fd < 0) return errno != ENOENT;
  // What refuses the lock is a tidy, or the replacement whose rename put a save at the old name
  // just now: each holds its own for a moment. A file system without these locks refuses the
  // tidies' too.
  for (int tries = 0; tries < dropLockTries; ++tries) {
    if (lockWhole(*fd, F_RDLCK) || (errno != EAGAIN && errno != EACCES)) return nameHolds(dropped, *fd);
    ::usleep(1000);
  }
  return false;
}

// The old name is first renamed to a name of this move's own, which no other game renames over,
// so what is checked is what is removed.
void dropOldName(const fs::path& file, const fs::path& to) {
  const fs::path dropped = uniqueNameBeside(file, droppedTag);
  if (::rename(file.c_str(), dropped.c_str()) != 0) return;  // gone already
  int fd = -1;
  if (holdDropped(dropped, &fd)) {
    if (holdWhileDropped()) holdWhileDropped()();
    // A file another game renamed over the old name since the link goes back.
    if (identityOfName(dropped) == identityOfName(to)) ::unlink(dropped.c_str());
    else putBackDropped(dropped, file);
  }
  if (fd >= 0) ::close(fd);
}

} // namespace

void putBackDropped(const fs::path& dropped, const fs::path& file) {
  if (::linkat(AT_FDCWD, dropped.c_str(), AT_FDCWD, file.c_str(), 0) == 0) {
    ::unlink(dropped.c_str());
    return;
  }
  if (errno != EEXIST) {
    ::rename(dropped.c_str(), file.c_str());
    return;
  }
  // What else holds the name (a folder) is no save, and this one stays where it is.
  struct stat taken {};
  if (::lstat(file.c_str(), &taken) == 0 && S_ISREG(taken.st_mode)) ::unlink(dropped.c_str());
}

Move moveByLink(const fs::path& file, const fs::path& to, std::string* reason) {
  if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return notMoved(errno, reason);
  if (holdBeforeMove()) holdBeforeMove()();
  dropOldName(file, to);
  return moved(to);
}

namespace {

Move renameWithoutReplacing(const fs::path& file, const fs::path& to, std::string* reason) {
  if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return moved(to);
  if (errno == EINVAL || errno == ENOSYS) return moveByLink(file, to, reason);
  return notMoved(errno, reason);
}

} // namespace

Move moveIfUnchanged(const fs::path& file, const FileIdentity& read, const fs::path& to, std::string* reason) {
  const std::optional<FileIdentity> now = identityOf(file);
  if (!now) return notMoved(errno, reason);
  if (*now != read) return Move::Changed;
  struct stat seen {};
  if (::lstat(file.c_str(), &seen) != 0) return notMoved(errno, reason);
  if (!S_ISREG(seen.st_mode) && !S_ISLNK(seen.st_mode)) {
    if (reason) *reason = "only a file is moved";
    return Move::Failed;
  }
  if (holdBeforeMove()) holdBeforeMove()();
  const Move move = renameWithoutReplacing(file, to, reason);
  if (move != Move::Moved || identityOf(to) == read) return move;
  // Another file took the name between the check and the rename: it goes back where it was.
  renameWithoutReplacing(to, file, nullptr);
  return Move::Changed;
}

void _holdBeforeMove(std::function<void()> hold) { holdBeforeMove() = std::move(hold); }

void _holdWhileDropped(std::function<void()> hold) { holdWhileDropped() = std::move(hold); }

} // namespace kiln::system::files
