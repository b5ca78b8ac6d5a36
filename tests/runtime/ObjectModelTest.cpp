#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include "runtime/CarriedText.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Resource.h"
#include "runtime/TopLevel.h"
#include "runtime/Exception.h"

namespace {

struct Base : runtime::Object {
  std::string seen;
  void init() { seen = describe(); }
  virtual std::string describe() { return "base"; }
};

struct Derived : Base {
  std::string preset = "derived";  // a field default the base's init must already see
  std::string describe() override { return preset; }
};

TEST(ObjectModel, VirtualCallsFromABaseInitReachTheOverride) {
  auto object = runtime::make<Derived>();
  EXPECT_EQ(object->seen, "derived");
}

TEST(ObjectModel, ClassRegistryFindsByFullAndSimpleNameAndCreates) {
  auto base = runtime::ClassRegistry::add<Base>("test.model.Base");
  auto derived = runtime::ClassRegistry::add<Derived, Base>("test.model.Derived");
  EXPECT_EQ((runtime::ClassRegistry::add<Derived, Base>("again")), derived);
  EXPECT_EQ(runtime::ClassRegistry::find("test.model.Derived"), derived);
  EXPECT_EQ(runtime::ClassRegistry::find("Derived"), derived);
  EXPECT_EQ(runtime::ClassRegistry::find("Nothing"), nullptr);
  EXPECT_TRUE(derived->isSubclassOf(base));
  EXPECT_FALSE(base->isSubclassOf(derived));
  auto made = derived->createAs<Base>();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->seen, "derived");
  EXPECT_EQ(runtime::ClassRegistry::nameOf(*made), "test.model.Derived");
  EXPECT_EQ(made->toString(), "[object Derived]");
}

struct Unregistered : Derived {};

TEST(ObjectModel, InstanceTestCoversSubclassesRegisteredOrNot) {
  auto base = runtime::ClassRegistry::add<Base>("test.model.Base");
  auto derived = runtime::ClassRegistry::add<Derived, Base>("test.model.Derived");
  Unregistered deeper;
  Base plain;
  EXPECT_TRUE(base->isInstance(deeper));
  EXPECT_TRUE(derived->isInstance(deeper));
  EXPECT_TRUE(base->isInstance(plain));
  EXPECT_FALSE(derived->isInstance(plain));
}

TEST(ObjectModel, ResourcesGiveFreshCopiesAndNothingForUnknownNames) {
  static const unsigned char bytes[] = {1, 2, 3};
  static const runtime::Resource::Entry table[] = {{"test/three", bytes, 3}, {"test/three", bytes, 1}};
  runtime::Resource::registerTable(table);
  auto first = runtime::Resource::getBytes("test/three");
  auto second = runtime::Resource::getBytes("test/three");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, (runtime::Bytes{1, 2, 3}));
  EXPECT_NE(first.get(), second.get());
  (*first)[0] = 9;
  EXPECT_EQ((*second)[0], 1);
  EXPECT_EQ(runtime::Resource::getBytes("test/thre"), nullptr);
}

TEST(ObjectModel, TopLevelShowsErrorBoxWithTheValuesTextAndExitsMinusOne) {
  std::vector<std::string> shown;
  runtime::setFatalReporter([&](const std::string& title, const std::string& text) { shown.push_back(title + "|" + text); });
  EXPECT_EQ(runtime::runTopLevel([]() -> int { throw runtime::Exception(runtime::Dyn()); }), -1);
  EXPECT_EQ(runtime::runTopLevel([]() -> int { throw runtime::Exception(runtime::Dyn(1.5)); }), -1);
  EXPECT_EQ(runtime::runTopLevel([] { return 3; }), 3);
  runtime::setFatalReporter(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{"Error|null", "Error|1.5"}));
}

// What reportFatal writes on standard error, and the texts its box is given.
struct Reported {
  std::string line;
  std::vector<std::string> shown;
};

Reported reportedFatal(const std::string& message) {
  Reported reported;
  runtime::setFatalReporter([&](const std::string&, const std::string& text) { reported.shown.push_back(text); });
  testing::internal::CaptureStderr();
  runtime::reportFatal(message);
  reported.line = testing::internal::GetCapturedStderr();
  runtime::setFatalReporter(nullptr);
  return reported;
}

// A game unpacked into a folder whose name breaks a line or colours a terminal: standard error
// still gets one plain line, written as warnings are; the box gets the text as it is.
TEST(ObjectModel, TheFatalLineIsEscapedAsWarningsAreAndTheBoxGetsTheTextAsItIs) {
  const std::string message = "Cannot load \"/home/p/two\nlines \x1B[31mred/assets/a.png\": file not found";
  const Reported reported = reportedFatal(message);
  EXPECT_EQ(reported.line, "Error: Cannot load \"/home/p/two\\nlines \\x1b[31mred/assets/a.png\": file not found\n");
  EXPECT_EQ(reported.shown, std::vector<std::string>{message});
  // A folder named to turn the line around, carried: the line shows its control, not the marks.
  const std::string turned = "Cannot load \"" + runtime::carried("/home/\u202Egnp.a") + "\": file not found";
  EXPECT_EQ(reportedFatal(turned).line, "Error: Cannot load \"/home/\\u202egnp.a\": file not found\n");
}

// An asset id of a megabyte of NULs, each escaped in four bytes: the line keeps the message's
// start and its end (the reason) as the box does, cut before escaping, so it stays bounded.
TEST(ObjectModel, TheFatalLineOfAHugeMessageIsCutAsTheBoxCutsIt) {
  const std::string start = "Cannot load \"", end = "\": file not found";
  const std::string message = start + std::string(1 << 20, '\0') + end;
  const Reported reported = reportedFatal(message);
  const std::string& line = reported.line;
  EXPECT_EQ(line, runtime::fatalLine(message) + "\n");
  EXPECT_LE(line.size(), std::string("Error: \u2026\n").size() + 4 * runtime::mostFatalBytes);
  EXPECT_EQ(line.substr(0, 24), "Error: " + start + "\\x00");
  EXPECT_EQ(line.substr(line.size() - 30), "\\x00\\x00\\x00" + end + "\n");
  EXPECT_NE(line.find("\\x00\u2026\\x00"), std::string::npos);
  EXPECT_EQ(reported.shown, std::vector<std::string>{message});
}

// A SIGTERM that comes once the fatal line is out, before any box shows (its own ending is not in
// place yet), still ends the process with the fatal status, as it would while the box shows.
TEST(ObjectModelDeathTest, ASignalWhileTheFatalErrorIsReportedEndsWithTheFatalStatus) {
  for (const int signal : {SIGTERM, SIGINT}) {
    EXPECT_EXIT(
        {
          runtime::setFatalReporter([signal](const std::string&, const std::string&) { raise(signal); });
          runtime::reportFatal("no such file");
          _exit(0);
        },
        testing::ExitedWithCode(runtime::fatalExitCode & 0xFF), "Error: no such file")
        << "signal " << signal;
  }
}

} // namespace
