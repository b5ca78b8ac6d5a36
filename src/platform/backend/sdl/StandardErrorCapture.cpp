/*
 * Swaps the standard error descriptor for an in-memory file, catching C library and direct writes
 * alike, until end() restores it and reads the file back.
 */
#include "backend/sdl/StandardErrorCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace backend::sdl {

StandardErrorCapture::StandardErrorCapture() {
  held_ = memfd_create("ozmira-stderr", MFD_CLOEXEC);
  if (held_ < 0) return;  // nothing is held: it goes to standard error as ever
  std::fflush(stderr);
  // The minimum of 3 keeps the copy off the standard descriptors, even a closed one.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  }
}

StandardErrorCapture::~StandardErrorCapture() { writeToStandardError(end()); }

std::string StandardErrorCapture::end() {
  std::string text;
  if (saved_ >= 0) {
    // Text still buffered must reach the file before the descriptor changes back.
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    char buffer[4096];
    ssize_t got = 0;
    // Writing left the shared offset at the end, so pread names its own: 5000 bytes come as 4096,
    // 904, then 0.
    while ((got = pread(held_, buffer, sizeof buffer, static_cast<off_t>(text.size()))) > 0)
      text.append(buffer, static_cast<size_t>(got));
  }
  if (held_ >= 0) close(held_);
  held_ = -1;
  return text;
}

void writeToStandardError(const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

} // namespace backend::sdl
