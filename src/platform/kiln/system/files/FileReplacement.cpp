// Each replacement writes a temporary of its own and holds an open-file-description lock on it
// from just after it is made until it is renamed or removed; the kernel drops the lock when the
// game ends, however it ends. A tidy removes only a temporary it can lock itself, after checking
// that the name still holds the file it locked, and a replacement that finds its new temporary
// locked by a tidy, or gone from its name once locked, makes another: so a living game's
// temporary is never removed.
#include "kiln/system/files/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "kiln/system/files/FileLock.h"
#include "kiln/system/files/FolderSync.h"
#include "kiln/system/files/Leftovers.h"
#include "kiln/system/files/UniqueName.h"

namespace kiln::system::files {

namespace fs = std::filesystem;

namespace {

// A new temporary is lost only to a tidy that locked it first, or its name to another file.
constexpr int temporaryTries = 4;

std::function<void()>& holdBeforeRename() {
  static std::function<void()> hold;
  return hold;
}

Replacement failed(const std::string& why) { return {Replacement::Status::Failed, why, {}}; }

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

// The temporary's own identity once its content is on disk; none, and why, when it is not.
std::optional<FileIdentity> writeAndSync(const Temporary& temporary, const std::string& content, int* error) {
  if (!writeAll(temporary.fd, content) || ::fsync(temporary.fd) != 0) {
    *error = errno;
    return std::nullopt;
  }
  const std::optional<FileIdentity> written = identityOfOpen(temporary.fd);
  *error = errno;
  return written;
}

} // namespace

Replacement replaceFile(const fs::path& file, const std::string& content) {
  std::error_code error;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return failed("cannot make " + folder.string() + ": " + error.message());

  tidyLeftovers(file);
  const std::string cannotWrite = "cannot write a temporary file for " + file.string() + ": ";
  const Temporary temporary = makeTemporary(file);
  if (temporary.fd < 0) return failed(cannotWrite + std::strerror(errno));
  int why = 0;
  const std::optional<FileIdentity> written = writeAndSync(temporary, content, &why);
  if (!written) {
    ::unlink(temporary.name.c_str());
    ::close(temporary.fd);
    return failed(cannotWrite + std::strerror(why));
  }
  if (holdBeforeRename()) holdBeforeRename()();
  // Renamed while still locked, so that no tidy takes it for a killed game's meanwhile.
  const bool renamed = ::rename(temporary.name.c_str(), file.c_str()) == 0;
  why = errno;
  if (!renamed) ::unlink(temporary.name.c_str());
  ::close(temporary.fd);
  if (!renamed) return failed("cannot replace " + file.string() + ": " + std::strerror(why));
  const std::string notSynced = folder.empty() ? "" : syncFolder(folder);
  if (notSynced.empty()) return {Replacement::Status::Written, "", *written};
  return {Replacement::Status::NotSynced, "cannot sync the folder of " + file.string() + ": " + notSynced, *written};
}

void _holdBeforeRename(std::function<void()> hold) { holdBeforeRename() = std::move(hold); }

} // namespace kiln::system::files
