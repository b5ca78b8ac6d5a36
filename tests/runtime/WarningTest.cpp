#include <gtest/gtest.h>

#include "runtime/Warning.h"
#include "support/WarningRecorder.h"

TEST(Warning, GoesToTheRecorderWhileItLivesThenBackToStandardError) {
  {
    testsupport::WarningRecorder recorder;
    runtime::warn("kiln", "ignoring --window-width=abc: not a number");
    EXPECT_EQ(recorder.text(), "kiln: ignoring --window-width=abc: not a number\n");
  }
  testing::internal::CaptureStderr();
  runtime::warn("lumo", "no audio device");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lumo: no audio device\n");
}

TEST(Warning, RecordersNestAndRestoreTheOuterOne) {
  testsupport::WarningRecorder outer;
  {
    testsupport::WarningRecorder inner;
    runtime::warn("a", "inner");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  runtime::warn("b", "outer");
  EXPECT_EQ(outer.text(), "b: outer\n");
}
