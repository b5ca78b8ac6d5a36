#pragma once
// While it lives, no file this process writes can grow: a write fails (EFBIG) as on a full disk,
// for root too, whom no folder's mode stops.
#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace testsupport {

class NoRoomToWrite {
public:
  NoRoomToWrite() {
    previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write's error, in place of the signal's end
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) throw std::runtime_error("no file size limit");
    rlimit none = previous_;
    none.rlim_cur = 0;
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) throw std::runtime_error("no file size limit");
  }
  ~NoRoomToWrite() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousSignal_);
  }
  NoRoomToWrite(const NoRoomToWrite&) = delete;
  NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

private:
  rlimit previous_{};
  void (*previousSignal_)(int) = nullptr;
};

} // namespace testsupport
