#include "kiln/system/LocalFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace kiln::system {

namespace fs = std::filesystem;

namespace {

FileIdentity identityFrom(const struct stat& seen) {
  return {static_cast<uint64_t>(seen.st_dev), static_cast<uint64_t>(seen.st_ino)};
}

// Where the name leads, else the link itself (to nothing, or round in a loop); errno when neither.
std::optional<FileIdentity> identityOf(const fs::path& file) {
  struct stat seen {};
  if (::stat(file.c_str(), &seen) == 0 || ::lstat(file.c_str(), &seen) == 0) return identityFrom(seen);
  return std::nullopt;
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

} // namespace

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

namespace {

bool fail(std::string* reason, const std::string& what) {
  if (reason) *reason = what;
  return false;
}

bool writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The rename itself is on disk only once the folder is synced; a failure here loses nothing.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

fs::path temporaryOf(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

bool replaceFile(const fs::path& file, const std::string& content, std::string* reason) {
  std::error_code error;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return fail(reason, "cannot make " + folder.string() + ": " + error.message());

  removeUnfinishedReplacement(file);
  const fs::path temporary = temporaryOf(file);
  // Never through a link someone puts at the temporary's name meanwhile.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(reason, "cannot write " + temporary.string() + ": " + std::strerror(errno));
  const bool written = writeAll(fd, content);
  const int writeErrno = errno;
  const bool synced = written && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !synced || !closed) {
    fs::remove(temporary, error);
    return fail(reason, "cannot write " + temporary.string() + ": " + std::strerror(written ? errno : writeErrno));
  }
  fs::rename(temporary, file, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(temporary, error);
    return fail(reason, "cannot replace " + file.string() + ": " + why);
  }
  if (!folder.empty()) syncFolder(folder);
  return true;
}

namespace {

std::function<void()>& holdBeforeMove() {
  static std::function<void()> hold;
  return hold;
}

// The name itself, never where a link leads.
std::optional<FileIdentity> identityOfName(const fs::path& file) {
  struct stat seen {};
  if (::lstat(file.c_str(), &seen) != 0) return std::nullopt;
  return identityFrom(seen);
}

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

} // namespace

Move moveByLink(const fs::path& file, const fs::path& to, std::string* reason) {
  if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return notMoved(errno, reason);
  // Another file that took the old name since is no copy of this one: it stays.
  if (identityOfName(file) == identityOfName(to)) ::unlink(file.c_str());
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

void removeUnfinishedReplacement(const fs::path& file) {
  const fs::path temporary = temporaryOf(file);
  std::error_code error;
  const fs::file_type type = fs::symlink_status(temporary, error).type();
  if (type == fs::file_type::regular || type == fs::file_type::symlink) fs::remove(temporary, error);
}

void _holdBeforeMove(std::function<void()> hold) { holdBeforeMove() = std::move(hold); }

} // namespace kiln::system
