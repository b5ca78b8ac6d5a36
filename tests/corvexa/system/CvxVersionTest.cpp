/*
 * Runs a table of version numbers and commit ids through toString; an id is cut to its first seven
 * characters, and a shorter one is kept whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvexa/system/CvxVersion.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::CvxVersion;

TEST(CvxVersion, TextIsTheNameTheNumbersAndAShortCommitId) {
  struct Case {
    int32_t major, minor, patch;
    std::string sha, text;
  };
  const Case cases[] = {
      {4, 9, 0, "", "Corvexa 4.9.0"},
      {4, 9, 0, "0123456789abcdef", "Corvexa 4.9.0@0123456"},
      {4, 9, 0, "abc", "Corvexa 4.9.0@abc"},
      {10, 0, 12, "", "Corvexa 10.0.12"},
      {-1, 0, 0, "", "Corvexa -1.0.0"},
  };
  for (const Case& c : cases) {
    // Static, so it is set before each call.
    CvxVersion::sha = c.sha;
    EXPECT_EQ(runtime::make<CvxVersion>(c.major, c.minor, c.patch)->toString(), c.text);
  }
  CvxVersion::sha = "";
}

} // namespace
