#include <gtest/gtest.h>

#include "runtime/Warning.h"
#include "support/WarningRecorder.h"

TEST(Warning, GoesToTheRecorderWhileItLivesThenBackToStandardError) {
  {
    testsupport::WarningRecorder recorder;
    runtime::warn(runtime::WarningArea::Kiln, "ignoring --window-width=abc: not a number");
    EXPECT_EQ(recorder.text(), "kiln: ignoring --window-width=abc: not a number\n");
  }
  testing::internal::CaptureStderr();
  runtime::warn(runtime::WarningArea::LumoMedia, "no audio device");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lumo.media: no audio device\n");
}

TEST(Warning, RecordersNestAndRestoreTheOuterOne) {
  testsupport::WarningRecorder outer;
  {
    testsupport::WarningRecorder inner;
    runtime::warn(runtime::WarningArea::Gl, "inner");
    EXPECT_EQ(inner.lines().size(), 1u);
  }
  runtime::warn(runtime::WarningArea::LumoNet, "outer");
  EXPECT_EQ(outer.text(), "lumo.net: outer\n");
}
