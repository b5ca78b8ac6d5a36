// replaceFile and the tidying of what a killed replacement left. Each replacement writes a
// temporary of its own and holds an open-file-description lock on it from just after it is made
// until it is renamed or removed; the kernel drops the lock when the game ends, however it ends.
// A tidy removes only a temporary it can lock itself, after checking that the name still holds
// the file it locked, and a replacement that finds its new temporary locked by a tidy, or gone
// from its name once locked, makes another: so a living game's temporary is never removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "kiln/system/FolderSync.h"
#include "kiln/system/LocalFile.h"
#include "kiln/system/UniqueName.h"

namespace kiln::system {

namespace fs = std::filesystem;

namespace {

// A new temporary is lost only to a tidy that locked it first, or its name to another file.
constexpr int temporaryTries = 4;

std::function<void()>& holdBeforeRename() {
  static std::function<void()> hold;
  return hold;
}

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

// The whole file, for this open file description: another process, or another open of this one,
// cannot take a lock that conflicts with it.
bool lockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool nameHolds(const fs::path& name, int fd) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

struct Temporary {
  int fd = -1;
  fs::path name;
};

// A fresh temporary beside the file, locked and still under its name; fd -1 and errno when none.
Temporary makeTemporary(const fs::path& file) {
  for (int tries = 0; tries < temporaryTries; ++tries) {
    Temporary made{-1, uniqueNameBeside(file, temporaryTag)};
    // Never through a link someone puts at the name meanwhile.
    made.fd = ::open(made.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (made.fd < 0 && errno == EEXIST) continue;
    if (made.fd < 0) return made;
    // A file system without these locks refuses the tidy's too, so nothing there is tidied.
    const bool locked = lockWhole(made.fd, F_WRLCK) || (errno != EAGAIN && errno != EACCES);
    if (locked && nameHolds(made.name, made.fd)) return made;
    ::close(made.fd);  // a tidy took it in the moment before the lock: the tidy removes it
  }
  errno = EEXIST;
  return {};
}

// Removes the temporary, unless a living game holds it.
void removeIfUnheld(const fs::path& temporary) {
  struct stat seen {};
  if (::lstat(temporary.c_str(), &seen) != 0) return;
  if (S_ISLNK(seen.st_mode)) {  // no replacement writes through one
    ::unlink(temporary.c_str());
    return;
  }
  if (!S_ISREG(seen.st_mode)) return;
  const int fd = ::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (lockWhole(fd, F_RDLCK) && nameHolds(temporary, fd)) ::unlink(temporary.c_str());
  ::close(fd);
}

bool writeAndSync(const Temporary& temporary, const std::string& content, int* error) {
  const bool written = writeAll(temporary.fd, content);
  *error = errno;
  if (!written) return false;
  const bool synced = ::fsync(temporary.fd) == 0;
  *error = errno;
  return synced;
}

} // namespace

bool replaceFile(const fs::path& file, const std::string& content, std::string* reason) {
  std::error_code error;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return fail(reason, "cannot make " + folder.string() + ": " + error.message());

  removeUnfinishedReplacements(file);
  const std::string cannotWrite = "cannot write a temporary file for " + file.string() + ": ";
  const Temporary temporary = makeTemporary(file);
  if (temporary.fd < 0) return fail(reason, cannotWrite + std::strerror(errno));
  int why = 0;
  if (!writeAndSync(temporary, content, &why)) {
    ::unlink(temporary.name.c_str());
    ::close(temporary.fd);
    return fail(reason, cannotWrite + std::strerror(why));
  }
  if (holdBeforeRename()) holdBeforeRename()();
  // Renamed while still locked, so that no tidy takes it for a killed game's meanwhile.
  const bool renamed = ::rename(temporary.name.c_str(), file.c_str()) == 0;
  why = errno;
  if (!renamed) ::unlink(temporary.name.c_str());
  ::close(temporary.fd);
  if (!renamed) return fail(reason, "cannot replace " + file.string() + ": " + std::strerror(why));
  if (!folder.empty()) syncFolder(folder);
  return true;
}

void removeUnfinishedReplacements(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    if (isUniqueNameBeside(entry->path().filename(), file, temporaryTag)) removeIfUnheld(entry->path());
}

void _holdBeforeRename(std::function<void()> hold) { holdBeforeRename() = std::move(hold); }

} // namespace kiln::system
