#include <gtest/gtest.h>

#include <string>

#include "runtime/CarriedText.h"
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

// Warnings echo outside text; what would break the line or reach a terminal raw shows escaped.
TEST(Warning, ControlCharactersAndBytesThatAreNoUtf8ShowEscapedOnOneLine) {
  struct Case {
    std::string given;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"Über \xE2\x9C\x93 \xF0\x9F\x98\x80", "Über \xE2\x9C\x93 \xF0\x9F\x98\x80"},  // well-formed UTF-8 stays
      {"two\nlines", "two\\nlines"},
      {"tab\there\r", "tab\\there\\r"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x1B[31mred", "\\x1b[31mred"},
      {"del\x7F", "del\\x7f"},
      {"\xFF\xFE", "\\xff\\xfe"},
      {"cut \xE2\x9C", "cut \\xe2\\x9c"},
      {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
      {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
      {"C1 \xC2\x9B" "31m", "C1 \\xc2\\x9b31m"},
      {"no-break\xC2\xA0space", "no-break\xC2\xA0space"},
      {"C:\\temp\\n", "C:\\\\temp\\\\n"},  // a backslash given is doubled: "\n" above is the newline
      // Direction controls, which would turn the rest of the line around where a viewer orders it.
      {"\u202Egnp.kcolb", "\\u202egnp.kcolb"},
      {"\u202A\u202B\u202C\u202D", "\\u202a\\u202b\\u202c\\u202d"},
      {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
      {"\u200E\u200F\u061C", "\\u200e\\u200f\\u061c"},
      {"\u2065\u206A\u202F\u200D", "\u2065\u206A\u202F\u200D"},  // their neighbours stay
      // The marks around a carried piece are the box's; one of the piece's own was replaced.
      {"the asset \"" + runtime::carried("a\u202Eb\uFDD1") + "\"", "the asset \"a\\u202eb\uFFFD\""},
  };
  {
    testsupport::WarningRecorder recorder;
    for (const Case& c : cases) {
      runtime::warn(runtime::WarningArea::Lumo, c.given);
      ASSERT_FALSE(recorder.lines().empty());
      EXPECT_EQ(recorder.lines().back(), "lumo: " + c.shown) << c.shown;
    }
  }
  testing::internal::CaptureStderr();  // standard error gets the same line
  runtime::warn(runtime::WarningArea::LumoNet, std::string("a\n\0b", 4));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lumo.net: a\\n\\x00b\n");
}
