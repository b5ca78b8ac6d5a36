// Font registration by name, and what texts do with fonts that are unknown or cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "backend/freetype/FontFace.h"
#include "kiln/text/Font.h"
#include "lumo/text/EmbeddedFonts.h"
#include "lumo/text/Font.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFormat.h"
#include "resources/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/Resource.h"
#include "support/WarningRecorder.h"

namespace {

using lumo::text::Font;
using lumo::text::TextField;
using lumo::text::TextFormat;

// A font class whose bytes are no font.
class BrokenFont : public Font {
public:
  // The outcome of _fromBytes is ignored on purpose of the test: the font goes on under its name
  // "Broken Sans" without a usable face, so text fields can ask for it.
  void init() {
    Font::init();
    auto kilnFont = runtime::make<kiln::text::Font>("Broken Sans");
    kilnFont->_fromBytes(std::make_shared<runtime::Bytes>(runtime::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}));
    _fromKilnFont(kilnFont);
  }
};

class FontTest : public ::testing::Test {
protected:
  // Runs once for the whole suite. The tests look font classes up by name, so the classes have to
  // be in the registry before the first test runs.
  static void SetUpTestSuite() {
    resources::registerEmbeddedResources();
    lumo::text::registerEmbeddedFontClasses();
    runtime::ClassRegistry::add<BrokenFont, Font>("test.BrokenFont");
  }
  // Registered fonts outlive a test, so they are cleared here; otherwise the fallback tests would
  // depend on which tests ran before them.
  void TearDown() override { Font::_clearRegistered(); }

  // The default format is set before the text, because characters take the default format that
  // holds when they are written. In the other order the width would be measured in the earlier
  // format.
  static int32_t widthIn(const std::string& font, const std::string& text, double size = 10) {
    auto field = runtime::make<TextField>();
    field->set_defaultTextFormat(runtime::make<TextFormat>(font, size));
    field->set_text(text);
    return field->get_textWidth();
  }
};

TEST_F(FontTest, EmbeddedFontsRegisterUnderTheirFixedNames) {
  Font::registerFont(runtime::ClassRegistry::find("__ASSET__LUMO__corvexa_fonts_roundsans_ttf"));
  Font::registerFont(runtime::ClassRegistry::find("__ASSET__LUMO__corvexa_fonts_pocketpixel_ttf"));
  auto roundsans = runtime::make<lumo::text::RoundsansFont>();
  EXPECT_EQ(roundsans->get_fontName(), "Roundsans");  // not its name table's "Quicksand"
  ASSERT_TRUE(roundsans->_face());
  EXPECT_EQ(roundsans->_face()->familyName(), "Quicksand");
  EXPECT_EQ(runtime::make<lumo::text::PocketPixelFont>()->get_fontName(), "Pocket Pixel Small");
  // Roundsans is proportional: a 602, i 214, W 966 units of 1000 at size 10 give 17.82 pixels.
  EXPECT_EQ(widthIn("Roundsans", "aiW"), 18);
  // Each glyph of this font advances half an em, so three characters at size 10 give 3 * 5 = 15
  // pixels.
  EXPECT_EQ(widthIn("Pocket Pixel Small", "aiW"), 15);
}

TEST_F(FontTest, ANameTableNameIsUsedOnlyWithoutAGivenName) {
  // Made without a name, so loading the bytes fills it in from the font's own name table, here the
  // full name and not just the family "Quicksand".
  auto named = runtime::make<kiln::text::Font>();
  ASSERT_TRUE(named->_fromBytes(runtime::Resource::getBytes("KILN_font___ASSET__corvexa_fonts_roundsans_ttf")));
  EXPECT_EQ(named->name, "Quicksand Regular");
  EXPECT_EQ(named->unitsPerEm, 1000);
  EXPECT_EQ(named->ascender, 1000);
  // Descent is negative, below the baseline: a quarter of the 1000-unit em.
  EXPECT_EQ(named->descender, -250);
}

TEST_F(FontTest, ABrokenFontReportsOnceAndItsTextsUseTheDefaultFont) {
  testsupport::WarningRecorder warnings;
  auto broken = runtime::make<kiln::text::Font>("Broken Sans");
  EXPECT_FALSE(broken->_fromBytes(std::make_shared<runtime::Bytes>(runtime::Bytes{1, 2, 3})));
  std::string message = warnings.text();
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(message.rfind("kiln.text: cannot load Broken Sans: ", 0), 0u) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_FALSE(broken->_face());
  EXPECT_EQ(broken->unitsPerEm, 0);

  // Drops the load message above, so the next text holds only what registering and measuring
  // report.
  warnings.clear();
  Font::registerFont(runtime::ClassRegistry::find("test.BrokenFont"));
  int32_t width = widthIn("Broken Sans", "abc");
  // Read before the default font is measured, so the message belongs to the broken font alone.
  message = warnings.text();
  EXPECT_EQ(width, widthIn(Font::DEFAULT_FONT, "abc"));
  EXPECT_NE(message.find("no readable font \"Broken Sans\"; using \"Pocket Pixel Small\""), std::string::npos)
      << message;
  // Drawing it does not fail either.
  auto field = runtime::make<TextField>();
  field->set_defaultTextFormat(runtime::make<TextFormat>("Broken Sans", 8.0, 0xFFFFFFu));
  field->set_text("abc");
  EXPECT_TRUE(field->_image());
}

TEST_F(FontTest, AMissingFontFileGivesNoFace) {
  testsupport::WarningRecorder warnings;
  auto missing = runtime::make<kiln::text::Font>("CheckboxFLF", "/nonexistent/CheckboxFLF.ttf");
  // Taken before _face() is called, which shows that the warning comes from constructing the font.
  // The name and path are kept even though the file cannot be opened.
  std::string message = warnings.text();
  EXPECT_EQ(missing->name, "CheckboxFLF");
  EXPECT_EQ(missing->_fontPath, "/nonexistent/CheckboxFLF.ttf");
  EXPECT_FALSE(missing->_face());
  EXPECT_NE(message.find("cannot open /nonexistent/CheckboxFLF.ttf"), std::string::npos) << message;
}

TEST_F(FontTest, UnknownNamesFallBackWithoutAnyRegistration) {
  testsupport::WarningRecorder warnings;
  EXPECT_EQ(widthIn("_sans", "abcd", 8), 16);
  // The same call again gives the same 4 * 4 = 16 pixels; a second warning would raise the line
  // count below to 2.
  EXPECT_EQ(widthIn("_sans", "abcd", 8), 16);
  std::string message = warnings.text();
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;  // said once per name
}

TEST_F(FontTest, RegisteringSomethingThatIsNoFontIsReported) {
  testsupport::WarningRecorder warnings;
  // Null has to end in a warning and a normal return, not in an exception.
  Font::registerFont(nullptr);
  std::string message = warnings.text();
  EXPECT_NE(message.find("is no font class"), std::string::npos) << message;
}

} // namespace
