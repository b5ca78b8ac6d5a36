// fsync is taken over for the whole test program: the code under test calls the system's, and
// this one stands in front of it.
#include "platform/support/FolderSyncs.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace test_support {

namespace {

FolderSyncs* current = nullptr;

} // namespace

FolderSyncs::FolderSyncs(int error, std::function<void()> before) : error_(error), before_(std::move(before)) {
  current = this;
}

FolderSyncs::~FolderSyncs() { current = nullptr; }

void FolderSyncs::runBefore() const {
  if (before_) before_();
}

} // namespace test_support

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync system = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat seen {};
  test_support::FolderSyncs* const syncs = test_support::current;
  if (syncs && ::fstat(fd, &seen) == 0 && S_ISDIR(seen.st_mode)) {
    test_support::current = nullptr;  // what `before` syncs is synced
    syncs->runBefore();
    test_support::current = syncs;
    if (syncs->error() != 0) {
      errno = syncs->error();
      return -1;
    }
  }
  return system(fd);
}
