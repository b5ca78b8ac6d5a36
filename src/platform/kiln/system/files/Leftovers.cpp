#include "kiln/system/files/Leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "kiln/system/files/FileLock.h"
#include "kiln/system/files/LocalFile.h"
#include "kiln/system/files/UniqueName.h"

namespace kiln::system::files {

namespace fs = std::filesystem;

namespace {

// Tidies what the name holds (given its link count) unless a living game holds it: the name is
// opened with `openFlags` and locked with `type`, the lock that conflicts with the game's. A link
// at the name, which no lock reaches, is tidied at once.
template <typename Tidy>
void tidyUnlessHeld(const fs::path& name, int openFlags, short type, Tidy tidy) {
  struct stat seen {};
  if (::lstat(name.c_str(), &seen) != 0) return;
  if (S_ISLNK(seen.st_mode)) {
    tidy(seen.st_nlink);
    return;
  }
  if (!S_ISREG(seen.st_mode)) return;
  const int fd = ::open(name.c_str(), openFlags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (lockWhole(fd, type) && nameHolds(name, fd) && ::fstat(fd, &seen) == 0) tidy(seen.st_nlink);
  ::close(fd);
}

// A replacement holds a write lock on its temporary, and writes through no link.
void removeTemporary(const fs::path& temporary) {
  tidyUnlessHeld(temporary, O_RDONLY, F_RDLCK, [&](nlink_t) { ::unlink(temporary.c_str()); });
}

// A move holds a read lock on its dropped name while it decides what becomes of it.
void settleDropped(const fs::path& dropped, const fs::path& file) {
  tidyUnlessHeld(dropped, O_RDWR, F_WRLCK, [&](nlink_t links) {
    if (links > 1) ::unlink(dropped.c_str());  // moved aside: the other name keeps it
    else putBackDropped(dropped, file);
  });
}

} // namespace

void tidyLeftovers(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const fs::path name = entry->path().filename();
    if (isUniqueNameBeside(name, file, temporaryTag)) removeTemporary(entry->path());
    else if (isUniqueNameBeside(name, file, droppedTag)) settleDropped(entry->path(), file);
  }
}

} // namespace kiln::system::files
