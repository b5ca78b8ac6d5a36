/*
 * Gives a font's bytes a file name, looked up by content: equal bytes get the same name, and one
 * lock held throughout keeps two threads from making two files for one font.
 */
#include "backend/pango/OwnFontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

namespace backend::pango {

namespace {
int anonymousFile() {
  const int fd = memfd_create("ozmira-font", MFD_CLOEXEC);
  // Only a kernel without memfd_create leads to the temporary file; another failure returns -1
  // here.
  if (fd >= 0 || errno != ENOSYS) return fd;
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/ozmira-font-XXXXXX";
  const int temporary = mkostemp(name.data(), O_CLOEXEC);
  // The open descriptor keeps the data after the name is gone.
  if (temporary >= 0) unlink(name.c_str());
  return temporary;
}

// write may take fewer bytes than asked: if 10 of 25 go, the next turn sends the other 15.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += size_t(wrote);
  }
  return true;
}
} // namespace

std::optional<std::string> ownFontFile(const std::vector<uint8_t>& bytes) {
  static std::mutex guard;
  static std::map<std::vector<uint8_t>, std::string> made;
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto found = made.find(bytes); found != made.end()) return found->second;
  const int fd = anonymousFile();
  // A failure is not remembered, so a later call tries again.
  if (fd < 0 || !writeAll(fd, bytes)) {
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  return made[bytes] = "/proc/self/fd/" + std::to_string(fd);
}

} // namespace backend::pango
