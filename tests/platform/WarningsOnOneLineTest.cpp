// Warnings that echo what came from outside the program stay one line of text: control characters
// and bytes that are no UTF-8 show as escapes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/net/SharedObject.h"
#include "lumo/net/URLRequest.h"
#include "platform/support/TemporaryStorage.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"
#include "support/WarningRecorder.h"

namespace {

// Accepts a line only if it holds no control byte and is valid UTF-8 as a whole. Tab and newline
// count as control bytes here, so they too must arrive as escapes.
bool plainText(const std::string& line) {
  for (char c : line) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass for a control character
    // without the cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return runtime::utf16::isWellFormedUtf8(line);
}

TEST(WarningsOnOneLine, OutsideTextShowsEscaped) {
  test_support::TemporaryStorage storage;
  struct Case {
    const char* what;
    std::function<void()> provoke;
    std::vector<std::string> escapes;
  };
  const Case cases[] = {
      {"a refused address",
       [] { lumo::Lib::getURL(runtime::make<lumo::net::URLRequest>("https://example.org/\nline\x1B[2J"), "_blank"); },
       {"/\\nline\\x1b[2J"}},
      {"an invalid byte in a save file",
       [&storage] {
         // The temporary stream closes at the end of this statement, so the bytes are on disk
         // before getLocal looks for the file.
         std::ofstream(storage.folder() / "slot.sol", std::ios::binary) << "\xFF\n";
         lumo::net::SharedObject::getLocal("slot");
       },
       {"\\xff"}},
      {"a window title on the command line",
       [] {
         const runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
         // 0xC3 opens a two-byte sequence that "(" cannot continue, so only the first byte is
         // escaped and the bracket stays.
         kiln::app::WindowAttributes::applyArguments(attributes, {"--window-title=two\nlines\tand \xC3("});
       },
       {"two\\nlines\\tand \\xc3("}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new recorder for each case keeps the count of one line free of earlier cases.
    testsupport::WarningRecorder warnings;
    c.provoke();
    ASSERT_EQ(warnings.lines().size(), 1u) << warnings.text();
    const std::string& line = warnings.lines()[0];
    EXPECT_TRUE(plainText(line)) << line;
    for (const std::string& escape : c.escapes) EXPECT_NE(line.find(escape), std::string::npos) << line;
  }
}

} // namespace
