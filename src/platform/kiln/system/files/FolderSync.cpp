/*
 * Opens a folder read-only just to fsync it, returning error text.
 */
#include "kiln/system/files/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kiln::system::files {

std::string syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const bool synced = ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno; used only when the sync failed.
  const int error = errno;
  ::close(fd);
  return synced ? "" : std::strerror(error);
}

} // namespace kiln::system::files
