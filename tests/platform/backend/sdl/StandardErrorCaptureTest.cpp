#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "backend/sdl/StandardErrorCapture.h"

namespace {

using backend::sdl::StandardErrorCapture;

// Which file standard error is.
std::pair<dev_t, ino_t> standardErrorFile() {
  struct stat status {};
  fstat(STDERR_FILENO, &status);
  return {status.st_dev, status.st_ino};
}

// What a library writes, through stdio or straight to the descriptor, is held; standard error is
// then the file it was, and a capture ended without being read passes its text on.
TEST(StandardErrorCapture, HoldsWhatIsWrittenAndPutsStandardErrorBack) {
  const auto before = standardErrorFile();
  StandardErrorCapture outer;
  {
    StandardErrorCapture inner;
    std::fprintf(stderr, "through stdio, ");
    ASSERT_EQ(write(STDERR_FILENO, "to the descriptor\n", 18), 18);
    EXPECT_EQ(inner.end(), "through stdio, to the descriptor\n");
    StandardErrorCapture unread;
    std::fprintf(stderr, "passed on\n");
  }
  EXPECT_EQ(outer.end(), "passed on\n");
  EXPECT_EQ(standardErrorFile(), before);
  EXPECT_EQ(outer.end(), "");  // ended once
}

} // namespace
