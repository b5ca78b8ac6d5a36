#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "runtime/HeldStandardError.h"
#include "runtime/Warning.h"

namespace {

// What another library does: straight to the descriptor, or through stdio.
void libraryWrites(const std::string& line) {
  if (write(2, line.data(), line.size()) < 0) ADD_FAILURE() << "write";
  std::fputs("through stdio\n", stderr);
}

using Lines = std::vector<std::string>;

} // namespace

// Another library's lines are held for the holder, ours (from any thread) still reach standard
// error, and once released standard error is where it was.
TEST(HeldStandardError, HoldsTheLibrariesLinesButNotOursAndGivesStandardErrorBack) {
  testing::internal::CaptureStderr();
  Lines held;
  {
    runtime::HeldStandardError hold;
    libraryWrites("No plugins found, falling back on no decorations\n");
    runtime::warn(runtime::WarningArea::Kiln, "ours");
    std::thread([] { runtime::warn(runtime::WarningArea::LumoMedia, "ours from the audio thread"); }).join();
    std::fputs("no newline at the end", stderr);
    held = hold.release();
    EXPECT_EQ(hold.release(), Lines{}) << "released once";
  }
  std::fputs("after\n", stderr);
  EXPECT_EQ(held, (Lines{"No plugins found, falling back on no decorations", "through stdio", "no newline at the end"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "kiln: ours\nlumo.media: ours from the audio thread\nafter\n");
}

TEST(HeldStandardError, AHoldInsideAnotherLeavesTheLinesToTheOuterOne) {
  testing::internal::CaptureStderr();
  Lines inner, outer;
  {
    runtime::HeldStandardError outside;
    {
      runtime::HeldStandardError inside;
      libraryWrites("inner\n");
      inner = inside.release();
    }
    libraryWrites("outer\n");
    outer = outside.release();
  }
  EXPECT_EQ(inner, Lines{});
  EXPECT_EQ(outer, (Lines{"inner", "through stdio", "outer", "through stdio"}));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
