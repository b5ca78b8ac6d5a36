/*
 * Whole-file locks, and name checks by device and inode.
 */
#include "kiln/system/files/FileLock.h"

#include <sys/stat.h>

namespace kiln::system::files {

bool lockWhole(int fd, short type) {
  // Zeroing matters: l_len 0 covers any later growth, and F_OFD_SETLK requires l_pid 0.
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool nameHolds(const std::filesystem::path& name, int fd) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

} // namespace kiln::system::files
