#include "kiln/system/files/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace kiln::system::files {

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace kiln::system::files
