/*
 * Checks how window attributes are built up: defaults() gives a record with a nested context
 * record, applyConfiguration() and then applyArguments() change it in place, and maximizes() reads
 * the result. Refused input leaves the attributes as they were and is told on standard error, so
 * most tests run the call inside stderrOf() and compare both the text and the fields. The wording
 * of the lines is part of what is checked, including when the list of fields follows them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kiln/app/WindowAttributes.h"
#include "kiln/system/System.h"
#include "runtime/Utf16.h"
#include "support/WarningRecorder.h"

namespace {

using kiln::app::WindowAttributes;
using runtime::Dyn;

// Runs body and answers what it wrote to standard error.
template <class Body>
std::string stderrOf(Body body) {
  // The recorder has to stand before body runs, and its text is read while it still exists.
  testsupport::WarningRecorder warnings;
  body();
  return warnings.text();
}

// Counts line ends, so empty text gives 0 and a last line without its newline would not count.
size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The line said once after arguments the game does not take.
const std::string fieldsLine =
    "kiln: the game takes only --window-<field>=<value>, where <field> is one of width, height, x, y, title, "
    "frameRate (set by the game), fullscreen, maximized, minimized, borderless, alwaysOnTop, hidden, resizable, "
    "allowHighDPI, hardware, vsync, stencil, depth, colorDepth, antialiasing, background\n";

// Lines about the arguments themselves, without the fields line.
size_t argumentLines(const std::string& text) {
  // The comparison gives 1 when the fields line is there and 0 when not: "--window-nosuch=1"
  // writes two lines and counts as 1, "--window-width=abc" writes one and also counts as 1.
  return lines(text) - (text.find("kiln: the game takes only") != std::string::npos);
}

TEST(WindowAttributes, DefaultsListEveryFieldInOrder) {
  const Dyn attributes = WindowAttributes::defaults();
  std::string order;
  // Each name is followed by a space, the last one too, which is why the expected strings end in
  // one. A field added, dropped or moved in the defaults fails here.
  for (const auto& [name, value] : attributes.asRecord()->fields()) order += name + " ";
  EXPECT_EQ(order,
            "resizable allowHighDPI width fullscreen maximized x y height element title alwaysOnTop borderless "
            "minimized frameRate hidden parameters context ");
  EXPECT_EQ(attributes.field("resizable"), Dyn(true));
  EXPECT_EQ(attributes.field("allowHighDPI"), Dyn(false));
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(960)));
  EXPECT_EQ(attributes.field("height"), Dyn(int32_t(540)));
  EXPECT_EQ(attributes.field("title"), Dyn("Ozmira"));
  EXPECT_EQ(attributes.field("frameRate"), Dyn(int32_t(60)));
  // Listed in the order above yet null: the field exists, but no position is chosen.
  EXPECT_TRUE(attributes.field("x").isNull());
  EXPECT_TRUE(attributes.field("element").isNull());
  EXPECT_EQ(attributes.field("hidden"), Dyn(false));
  ASSERT_TRUE(attributes.field("parameters").asRecord());
  // An empty record, not null, so it can be asked for its fields straight away.
  EXPECT_EQ(attributes.field("parameters").asRecord()->size(), 0u);

  const Dyn context = attributes.field("context");
  // The same string is used again, so the window's names must go before the context's are
  // gathered.
  order.clear();
  for (const auto& [name, value] : context.asRecord()->fields()) order += name + " ";
  EXPECT_EQ(order, "stencil depth colorDepth background vsync antialiasing type hardware ");
  EXPECT_EQ(context.field("stencil"), Dyn(true));
  EXPECT_EQ(context.field("depth"), Dyn(true));
  EXPECT_EQ(context.field("colorDepth"), Dyn(int32_t(32)));
  EXPECT_EQ(context.field("background"), Dyn(int32_t(0)));
  EXPECT_EQ(context.field("vsync"), Dyn(false));
  EXPECT_EQ(context.field("antialiasing"), Dyn(int32_t(0)));
  // The defaults name no type; the context of a window once made reads "opengl" or "software".
  EXPECT_TRUE(context.field("type").isNull());
  EXPECT_EQ(context.field("hardware"), Dyn(true));
}

TEST(WindowAttributes, ConfigurationFieldsLandInTheWindowOrTheContext) {
  // const holds only for this handle: the apply calls change the record behind it, and the checks
  // below read those changes through it.
  const Dyn attributes = WindowAttributes::defaults();
  Dyn configuration = Dyn::record();
  configuration.setField("rootPath", "elsewhere/");  // not an attribute: skipped without a word
  configuration.setField("width", int32_t(1024));
  configuration.setField("vsync", true);
  configuration.setField("background", 0x123456);
  const std::string errors = stderrOf([&] { WindowAttributes::applyConfiguration(attributes, configuration); });
  EXPECT_EQ(errors, "");
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(1024)));
  EXPECT_EQ(attributes.field("context").field("vsync"), Dyn(true));
  // The configuration is flat, so a name belonging to the context has to land there and must not
  // also appear as a new field of the window.
  EXPECT_FALSE(attributes.asRecord()->has("vsync"));
  EXPECT_EQ(attributes.field("context").field("background"), Dyn(int32_t(0x123456)));
  EXPECT_FALSE(attributes.asRecord()->has("rootPath"));

  // The command line comes after the configuration and wins.
  WindowAttributes::applyArguments(attributes, {"--window-width=1280"});
  // The width goes from 960 by default to 1024 by the configuration to 1280 here.
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(1280)));
  // An argument changes the field it names and no other, so the configuration's vsync stays.
  EXPECT_EQ(attributes.field("context").field("vsync"), Dyn(true));
}

TEST(WindowAttributes, BadConfigurationValuesAreReportedAndIgnored) {
  const Dyn attributes = WindowAttributes::defaults();
  Dyn configuration = Dyn::record();
  // A number, but not a whole one, so the default of 960 stays.
  configuration.setField("width", 12.5);
  // 1 is not taken for true: a switch needs a real boolean.
  configuration.setField("hidden", int32_t(1));
  configuration.setField("context", Dyn::record());
  // A good value among bad ones is still applied, so one refusal does not end the pass over the
  // fields.
  configuration.setField("height", int32_t(600));
  // Null makes no line; the three counted below come from width, hidden and context.
  configuration.setField("x", nullptr);
  const std::string errors = stderrOf([&] { WindowAttributes::applyConfiguration(attributes, configuration); });
  EXPECT_EQ(lines(errors), 3u) << errors;
  EXPECT_NE(errors.find("configuration field \"width\""), std::string::npos) << errors;
  EXPECT_NE(errors.find("hidden takes true or false"), std::string::npos) << errors;
  EXPECT_NE(errors.find("context cannot be set"), std::string::npos) << errors;
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(960)));
  EXPECT_EQ(attributes.field("hidden"), Dyn(false));
  EXPECT_EQ(attributes.field("height"), Dyn(int32_t(600)));
  // The empty record given as context did not replace the real one, which would have lost hardware
  // and the rest.
  EXPECT_TRUE(attributes.field("context").asRecord()->has("hardware"));
}

TEST(WindowAttributes, CommandLineValuesAreTypeAndRangeChecked) {
  struct Case {
    const char* argument;
    const char* field;   // where a good value lands ("" for a refused one)
    // Left at its default for refused arguments, where it is not read.
    Dyn value;
  };
  // Many values sit on the edges of a range: 16384 is taken as a height while widths of 0 and
  // 16385 are refused, x takes -32768 but not 32768, antialiasing 16 but not 17. A background may
  // be decimal or hexadecimal, up to six hexadecimal digits. Spaces, a plus sign, "True" and 1 for
  // true are refused, as the whole value must match exactly.
  const Case cases[] = {
      {"--window-width=1280", "width", Dyn(int32_t(1280))},
      {"--window-height=16384", "height", Dyn(int32_t(16384))},
      {"--window-hidden=true", "hidden", Dyn(true)},
      {"--window-fullscreen=false", "fullscreen", Dyn(false)},
      {"--window-x=-32768", "x", Dyn(int32_t(-32768))},
      {"--window-frameRate=1000", "frameRate", Dyn(int32_t(1000))},
      {"--window-title=Über \xE2\x9C\x93", "title", Dyn("Über \xE2\x9C\x93")},
      {"--window-hardware=false", "context.hardware", Dyn(false)},
      {"--window-background=0xFF8000", "context.background", Dyn(int32_t(0xFF8000))},
      {"--window-background=255", "context.background", Dyn(int32_t(255))},
      {"--window-colorDepth=16", "context.colorDepth", Dyn(int32_t(16))},
      {"--window-antialiasing=16", "context.antialiasing", Dyn(int32_t(16))},
      {"--window-width=abc", "", {}},
      {"--window-width=0", "", {}},
      {"--window-width=16385", "", {}},
      {"--window-width= 100", "", {}},
      {"--window-width=+100", "", {}},
      {"--window-width=99999999999", "", {}},
      {"--window-hidden=1", "", {}},
      {"--window-hidden=True", "", {}},
      {"--window-frameRate=0", "", {}},
      {"--window-x=32768", "", {}},
      {"--window-title=", "", {}},
      {"--window-title=tab\there", "", {}},
      {"--window-title=two\nlines", "", {}},
      {"--window-title=\xC3(", "", {}},
      {"--window-colorDepth=8", "", {}},
      {"--window-antialiasing=17", "", {}},
      {"--window-background=0x1000000", "", {}},
      {"--window-background=-1", "", {}},
      {"--window-nosuch=1", "", {}},
      {"--window-Width=100", "", {}},
      {"--window-context=1", "", {}},
      {"--window-type=opengl", "", {}},
      {"--window-parameters=1", "", {}},
      {"--window-element=1", "", {}},
      {"--window-width", "", {}},
      {"--window-wid_th=1", "", {}},
  };
  for (const Case& test : cases) {
    // New defaults for each case, with a second record beside them that no argument touches, so a
    // refused one can be compared against it.
    const Dyn attributes = WindowAttributes::defaults();
    const Dyn before = WindowAttributes::defaults();
    const std::string errors = stderrOf([&] { WindowAttributes::applyArguments(attributes, {test.argument}); });
    const std::string field = test.field;
    // An empty field name marks an argument that must be refused, with exactly one line about it
    // and no change to the attributes.
    if (field.empty()) {
      EXPECT_EQ(argumentLines(errors), 1u) << test.argument << ": " << errors;
      // Control characters and bytes that are no UTF-8 show escaped, not as given.
      if (!std::strpbrk(test.argument, "\t\n") && runtime::utf16::isWellFormedUtf8(test.argument)) {
        EXPECT_NE(errors.find(test.argument), std::string::npos) << errors;
      }
      for (const auto& [name, value] : before.asRecord()->fields()) {
        // Records are passed over here; the context's fields are compared one by one in the next
        // loop.
        if (value.type() == Dyn::Type::Record) continue;
        EXPECT_EQ(attributes.field(name), value) << test.argument << " changed " << name;
      }
      for (const auto& [name, value] : before.field("context").asRecord()->fields())
        EXPECT_EQ(attributes.field("context").field(name), value) << test.argument << " changed " << name;
    } else {
      EXPECT_EQ(errors, "") << test.argument;
      // rfind with position 0 asks whether the name starts with "context."; that prefix has 8
      // characters, so "context.hardware" reads hardware from the context, while "width" is read
      // from the window.
      const Dyn got = field.rfind("context.", 0) == 0 ? attributes.field("context").field(field.substr(8)) : attributes.field(field);
      EXPECT_EQ(got, test.value) << test.argument << " gave " << got.toString();
    }
  }
}

TEST(WindowAttributes, AFieldTheApplicationSetsIsReportedForEveryArgumentAndKept) {
  const Dyn attributes = WindowAttributes::defaults();
  // The last argument maps a field to the reason it is closed. That reason comes before any look
  // at the value: "x" is no number, yet its line is the same as for 30.
  const std::string errors = stderrOf([&] {
    WindowAttributes::applyArguments(attributes, {"--window-frameRate=30", "--window-width=800", "--window-frameRate=x"},
                                     {{"frameRate", "the game sets it"}});
  });
  // Exact text, so it also shows that no fields line follows: frameRate is a known name, only not
  // open to the player.
  EXPECT_EQ(errors,
            "kiln: ignoring \"--window-frameRate=30\": the game sets it\n"
            "kiln: ignoring \"--window-frameRate=x\": the game sets it\n");
  EXPECT_EQ(attributes.field("frameRate"), Dyn(int32_t(60)));
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(800)));
}

// A player who tries what other programs take, or mistypes a field, hears what this one takes
// instead; the start goes on.
TEST(WindowAttributes, ArgumentLines) {
  struct Case {
    std::string argument;
    std::string lines;  // "" for one that is used
  };
  // The fields line follows when the argument has the wrong form or names something that cannot be
  // set. A known field with a bad value, or one the game sets, gets its own line alone. A guess is
  // offered for swapped or missing letters and for wrong case, but not for "foo".
  const Case cases[] = {
      {"--help", "kiln: ignoring \"--help\": not a --window-<field>=<value> option\n" + fieldsLine},
      {"-h", "kiln: ignoring \"-h\": not a --window-<field>=<value> option\n" + fieldsLine},
      {"hello", "kiln: ignoring \"hello\": not a --window-<field>=<value> option\n" + fieldsLine},
      {"", "kiln: ignoring \"\": not a --window-<field>=<value> option\n" + fieldsLine},
      {"--window-width", "kiln: ignoring \"--window-width\": expected --window-<field>=<value>\n" + fieldsLine},
      {"--window-widht=1280",
       "kiln: ignoring \"--window-widht=1280\": no field is named \"widht\"; did you mean \"width\"?\n" + fieldsLine},
      {"--window-Width=100", "kiln: ignoring \"--window-Width=100\": no field is named \"Width\"; did you mean \"width\"?\n" + fieldsLine},
      {"--window-fulscreen=true",
       "kiln: ignoring \"--window-fulscreen=true\": no field is named \"fulscreen\"; did you mean \"fullscreen\"?\n" + fieldsLine},
      {"--window-framerate=30",
       "kiln: ignoring \"--window-framerate=30\": no field is named \"framerate\"; did you mean \"frameRate\"?\n" + fieldsLine},
      // One letter away from "x" is as near to every other one-letter name: no guess.
      {"--window-z=1", "kiln: ignoring \"--window-z=1\": no field is named \"z\"\n" + fieldsLine},
      {"--window-foo=1", "kiln: ignoring \"--window-foo=1\": no field is named \"foo\"\n" + fieldsLine},
      {"--window-context=1", "kiln: ignoring \"--window-context=1\": context cannot be set\n" + fieldsLine},
      // A field the game takes needs no list.
      {"--window-fullscreen=yes", "kiln: ignoring \"--window-fullscreen=yes\": fullscreen takes true or false\n"},
      {"--window-frameRate=30", "kiln: ignoring \"--window-frameRate=30\": the game sets it\n"},
      {"--window-width=800", ""},
  };
  for (const Case& test : cases) {
    const Dyn attributes = WindowAttributes::defaults();
    const std::string errors = stderrOf(
        [&] { WindowAttributes::applyArguments(attributes, {test.argument}, {{"frameRate", "the game sets it"}}); });
    EXPECT_EQ(errors, test.lines) << test.argument;
    // Only the last case expects no text, and it alone sets 800; each of the others must leave the
    // default of 960.
    EXPECT_EQ(attributes.field("width"), Dyn(int32_t(test.lines.empty() ? 800 : 960))) << test.argument;
  }
}

// A window that keeps its size is maximized on no desktop: asking for both is said in one line,
// as other fields that cannot apply are, and the window is made a plain one.
TEST(WindowAttributes, AMaximizedWindowThatIsNotResizableIsSaidAndMadePlain) {
  const std::string line = "kiln: ignoring the window's maximized: a window that is not resizable keeps its size\n";
  struct Case {
    std::vector<std::string> arguments;
    bool maximized;
    std::string lines;
  };
  // The first two cases differ only in order: the two fields are weighed after all arguments are
  // applied, so neither order wins over the other.
  const Case cases[] = {
      {{"--window-resizable=false", "--window-maximized=true"}, false, line},
      {{"--window-maximized=true", "--window-resizable=false"}, false, line},
      {{"--window-maximized=true"}, true, ""},
      {{"--window-resizable=false"}, false, ""},
      {{"--window-resizable=false", "--window-maximized=false"}, false, ""},
  };
  for (const Case& test : cases) {
    const Dyn attributes = WindowAttributes::defaults();
    // Outside stderrOf(), so the text compared below is only what maximizes() itself writes.
    WindowAttributes::applyArguments(attributes, test.arguments);
    bool maximized = false;
    // One call gives both results: the text through stderrOf() and the answer through the captured
    // variable.
    EXPECT_EQ(stderrOf([&] { maximized = WindowAttributes::maximizes(attributes); }), test.lines) << test.arguments[0];
    EXPECT_EQ(maximized, test.maximized) << test.arguments[0];
  }
  // A record of the game's own that does not say it resizes keeps its size too.
  Dyn record = Dyn::record();
  // With resizable absent the answer is the same as with false, and the same line is written.
  record.setField("maximized", true);
  EXPECT_EQ(stderrOf([&] { EXPECT_FALSE(WindowAttributes::maximizes(record)); }), line);
}

// However many arguments are stray, each is one short line and the fields follow once, last.
TEST(WindowAttributes, TheFieldsAreListedOnceAfterEveryStrayArgument) {
  // Of the 20000 arguments one is used and 19999 are stray; with the fields line at the end that
  // makes the 20000 lines expected below.
  std::vector<std::string> arguments(20000, "--verbose");
  arguments[10] = "--window-width=800";
  arguments[11] = "--window-widht=800";
  const Dyn attributes = WindowAttributes::defaults();
  testsupport::WarningRecorder warnings;
  WindowAttributes::applyArguments(attributes, arguments, {{"frameRate", "the game sets it"}});
  // Has to stop the test on failure, since the lines are indexed next.
  ASSERT_EQ(warnings.lines().size(), 20000u);
  EXPECT_EQ(warnings.lines()[10], "kiln: ignoring \"--window-widht=800\": no field is named \"widht\"; did you mean \"width\"?");
  // The recorder's lines come without their newline, while fieldsLine ends in one.
  EXPECT_EQ(warnings.lines().back() + "\n", fieldsLine);
  size_t bytes = 0;
  // The 1 counts the newline. The sum includes the longer fields line, so the limit is on the
  // average of under 80 bytes a line, not on each line.
  for (const std::string& line : warnings.lines()) bytes += line.size() + 1;
  EXPECT_LT(bytes, 20000u * 80) << "each stray argument's line stays short";
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(800)));
}

TEST(WindowAttributes, OtherArgumentsAreReportedAndTheLastRepeatWins) {
  const Dyn attributes = WindowAttributes::defaults();
  const std::string errors = stderrOf([&] {
    WindowAttributes::applyArguments(attributes, {"--verbose", "window-width=5", "-window-width=5", "--window-width=800",
                                                  "--window-width=bad", "--window-width=1024"});
  });
  // The four are "--verbose", the two spellings without the leading double dash, and
  // "--window-width=bad"; the fields line is left out of the count.
  EXPECT_EQ(argumentLines(errors), 4u) << errors;
  // 800 is set first, the bad value between changes nothing, and 1024 replaces it.
  EXPECT_EQ(attributes.field("width"), Dyn(int32_t(1024)));

  // The program's arguments as the system keeps them (after the program's name).
  char name[] = "ozmira", wide[] = "--window-width=640", hidden[] = "--window-hidden=true";
  // The strings are arrays because argv holds pointers to characters that may be written, which
  // literals do not allow.
  char* argv[] = {name, wide, hidden};
  kiln::system::System::setArguments(3, argv);
  const Dyn parsed = WindowAttributes::defaults();
  WindowAttributes::applyArguments(parsed, kiln::system::System::arguments());
  EXPECT_EQ(parsed.field("width"), Dyn(int32_t(640)));
  EXPECT_EQ(parsed.field("hidden"), Dyn(true));
  // The system keeps the arguments beyond this test, so they are emptied for those that run later
  // in the same process. The type is spelled out to choose the overload that takes a vector.
  kiln::system::System::setArguments(std::vector<std::string>{});
}

} // namespace
