#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/pango/PangoBoxText.h"
#include "backend/pango/PangoHandles.h"
#include "backend/pango/TextLayout.h"
#include "kiln/system/errorbox/ErrorBoxPicture.h"
#include "platform/kiln/system/errorbox/MachineFonts.h"
#include "resources/EmbeddedResources.h"
#include "runtime/CarriedText.h"
#include "runtime/UsersLocale.h"
#include "runtime/Utf16.h"
#include "runtime/Warning.h"
#include "support/LocaleVariables.h"

namespace {

using kiln::system::errorbox::ErrorBoxPicture;
using Look = ErrorBoxPicture::ButtonLook;
using Part = ErrorBoxPicture::Part;

constexpr uint32_t kBackground = 0xFFF2F2F2;
constexpr int32_t kScreenWidth = 1280, kScreenHeight = 720;

std::vector<uint32_t> rowsOf(const ErrorBoxPicture& picture) {
  std::vector<uint32_t> pixels(size_t(picture.frameWidth()) * size_t(picture.frameHeight()));
  for (int32_t y = 0; y < picture.frameHeight(); ++y)
    picture.writeRow(0, y, picture.frameWidth(), pixels.data() + size_t(y) * size_t(picture.frameWidth()));
  return pixels;
}

bool inside(const render::PixelClip& area, int32_t x, int32_t y) {
  return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

// The rectangle around the pixels that are not background, outside the title bar and the button.
render::PixelClip textInk(const ErrorBoxPicture& picture) {
  const std::vector<uint32_t> pixels = rowsOf(picture);
  render::PixelClip ink{picture.frameWidth(), picture.frameHeight(), 0, 0};
  for (int32_t y = 0; y < picture.frameHeight(); ++y)
    for (int32_t x = 0; x < picture.frameWidth(); ++x) {
      if (inside(picture._button(), x, y) || inside(picture._titleBar().bar, x, y) ||
          pixels[size_t(y) * size_t(picture.frameWidth()) + size_t(x)] == kBackground)
        continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    }
  return ink;
}

// The characters of the lines, blanks left out (a break drops the blanks around it).
std::u32string inkOf(const std::vector<std::u32string>& lines) {
  std::u32string text;
  for (const std::u32string& line : lines)
    for (char32_t c : line)
      if (c != U' ') text += c;
  return text;
}

// Whether the lines shown end with the text (a line whose middle gives way ends as the text does).
bool endsWith(const std::vector<std::u32string>& lines, const std::u32string& end) {
  std::u32string tail;
  for (auto line = lines.rbegin(); line != lines.rend() && tail.size() < end.size(); ++line) tail = *line + tail;
  return tail.size() >= end.size() && tail.substr(tail.size() - end.size()) == end;
}

std::string pathOfLength(size_t length) {
  std::string path = "/home/player";
  for (int folder = 0; path.size() < length; ++folder) path += "/games-folder-" + std::to_string(folder);
  return path.substr(0, length);
}

// Whether the text laid out ends with `tail` (ASCII) at the paragraph's own level, left to right
// inside no embedding, and reads it in order as drawn: each of its characters right of the one
// before on its line, or on a line below.
bool endsReadingInOrder(const ErrorBoxPicture& picture, const std::string& tail) {
  const auto& text = dynamic_cast<const backend::pango::TextLayout&>(picture._message());
  const std::string& laidOut = text.text();
  if (laidOut.size() < tail.size() || laidOut.compare(laidOut.size() - tail.size(), tail.size(), tail) != 0) return false;
  std::optional<PangoRectangle> before;
  for (size_t at = laidOut.size() - tail.size(); at < laidOut.size(); ++at) {
    PangoRectangle place{};
    pango_layout_index_to_pos(text._native().layout, static_cast<int>(at), &place);
    if (text._levelAt(at) != 0 || (before && !(place.y > before->y || (place.y == before->y && place.x > before->x))))
      return false;
    before = place;
  }
  return true;
}

class ErrorBoxPictureTest : public testing::Test {
protected:
  void SetUp() override { resources::registerEmbeddedResources(); }

  // Drawn at the given size, or at the size it asks for on the screen.
  std::unique_ptr<ErrorBoxPicture> drawn(const std::string& text, int32_t width = 0, int32_t height = 0,
                                         Look ok = Look::Normal, Look close = Look::Normal) {
    std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make("Error", text, "", backend::pango::boxText());
    if (!picture) return nullptr;
    int32_t preferredWidth = 0, preferredHeight = 0;
    picture->preferredSize(kScreenWidth, kScreenHeight, preferredWidth, preferredHeight);
    picture->draw(width ? width : preferredWidth, height ? height : preferredHeight, ok, close);
    return picture;
  }

  static std::string missing(const std::string& path) {
    return "Cannot load the asset \"assets/images/block.png\" (" + path + "/assets/images/block.png): file not found";
  }

  // As the asset library says it: the id and the path carried from outside.
  static std::string carriedMissing(const std::string& id, const std::string& path) {
    return "Cannot load the asset \"" + runtime::carried(id) + "\" (" + runtime::carried(path) + "): file not found";
  }

  const std::string message = missing("/home/player/games/ozmira");
};

// At the size it asks for, the whole message shows on wrapped lines within the margins, between
// the title bar and the button, which sits at the bottom right; a wider window (a kiosk's full
// screen) takes fewer lines and keeps the button in its corner.
TEST_F(ErrorBoxPictureTest, TheMessageShowsWholeOnLinesWithinTheMarginsAboveTheButton) {
  for (const int32_t width : {0, 960}) {
    SCOPED_TRACE(width);
    const std::unique_ptr<ErrorBoxPicture> picture = drawn(message, width, width ? 540 : 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(inkOf(picture->_linesShown()),
              U"Cannotloadtheasset\"assets/images/block.png\"(/home/player/games/ozmira/assets/images/block.png):"
              U"filenotfound");
    EXPECT_EQ(picture->_linesShown().size(), width ? 1u : 3u);
    const render::PixelClip ink = textInk(*picture), button = picture->_button();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, picture->frameWidth() - 20);
    EXPECT_GE(ink.top, picture->_titleBar().bar.bottom + 20);
    EXPECT_LT(ink.bottom, button.top);
    EXPECT_EQ(button.right, picture->frameWidth() - 20);
    EXPECT_EQ(button.bottom, picture->frameHeight() - 20);
  }
}

// However long the path, the box fits the screen, and a message taller than the screen gives way
// in its middle: its start and its reason at the end both show.
TEST_F(ErrorBoxPictureTest, ALongPathFitsTheScreenAndTheReasonAtItsEndShows) {
  for (const size_t length : {290u, 1500u, 6000u}) {
    SCOPED_TRACE(length);
    const std::unique_ptr<ErrorBoxPicture> picture = drawn(missing(pathOfLength(length)));
    ASSERT_TRUE(picture);
    EXPECT_LE(picture->frameWidth(), kScreenWidth);
    EXPECT_LE(picture->frameHeight(), kScreenHeight);
    const std::vector<std::u32string>& lines = picture->_linesShown();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().substr(0, 19), U"Cannot load the ass");
    EXPECT_TRUE(endsWith(lines, U"file not found"));
    EXPECT_EQ(picture->_message().givesWay(), length > 1000);
    EXPECT_LT(textInk(*picture).bottom, picture->_button().top);
  }
}

// A folder name too long for a line breaks inside it with nothing added: each line is as wide as
// its characters laid out alone, not wider by a hyphen at its end, so the path shown is the one
// on disk.
TEST_F(ErrorBoxPictureTest, APathBrokenInsideANameShowsNoHyphenThatIsNotInIt) {
  for (const std::string& name : {std::string(300, 'n'), std::string("Spiele") + std::string(120, 'x') + "Ordner"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<ErrorBoxPicture> picture = drawn(missing("/home/" + name + "/games"));
    ASSERT_TRUE(picture);
    const render::BoxTextLayout& text = picture->_message();
    ASSERT_FALSE(text.givesWay());
    ASSERT_GE(text.lines().size(), 3u);
    for (const render::BoxTextLayout::Line& line : text.lines()) {
      const std::string characters = text.text().substr(line.start, line.end - line.start);
      SCOPED_TRACE(characters);
      if (characters.back() == ' ') continue;  // a break between words drops the blank
      const std::unique_ptr<ErrorBoxPicture> alone = drawn(characters);
      ASSERT_TRUE(alone);
      ASSERT_EQ(alone->_message().lines().size(), 1u);
      EXPECT_EQ(line.width, alone->_message().lines().front().width);
    }
  }
}

// Each part answers where it is drawn, and a button's looks change nothing around it.
TEST_F(ErrorBoxPictureTest, ThePartsAreWhereTheyAreDrawnAndOnlyAButtonChangesWithItsLook) {
  const std::unique_ptr<ErrorBoxPicture> normal = drawn(message);
  ASSERT_TRUE(normal);
  const render::PixelClip button = normal->_button(), close = normal->_titleBar().close;
  EXPECT_EQ(normal->partAt(button.left, button.top), Part::Button);
  EXPECT_EQ(normal->partAt(button.right - 0.5, button.bottom - 0.5), Part::Button);
  EXPECT_EQ(normal->partAt(button.left - 0.5, button.top), Part::None);
  EXPECT_EQ(normal->partAt(close.left, 0), Part::Close);
  EXPECT_EQ(normal->partAt(close.left - 0.5, 10), Part::TitleBar);
  EXPECT_EQ(normal->partAt(10, normal->_titleBar().bar.bottom), Part::None);
  const std::vector<uint32_t> a = rowsOf(*normal);
  struct Changed {
    std::unique_ptr<ErrorBoxPicture> picture;
    render::PixelClip where;
  };
  Changed changed[] = {{drawn(message, 0, 0, Look::Pressed), button},
                       {drawn(message, 0, 0, Look::Hovered), button},
                       {drawn(message, 0, 0, Look::Normal, Look::Hovered), close},
                       {drawn(message, 0, 0, Look::Normal, Look::Pressed), close}};
  for (const Changed& c : changed) {
    ASSERT_TRUE(c.picture);
    const std::vector<uint32_t> b = rowsOf(*c.picture);
    size_t differentInside = 0, differentOutside = 0;
    for (int32_t y = 0; y < normal->frameHeight(); ++y)
      for (int32_t x = 0; x < normal->frameWidth(); ++x)
        if (a[size_t(y) * size_t(normal->frameWidth()) + size_t(x)] != b[size_t(y) * size_t(normal->frameWidth()) + size_t(x)])
          ++(inside(c.where, x, y) ? differentInside : differentOutside);
    EXPECT_GT(differentInside, 500u);
    EXPECT_EQ(differentOutside, 0u);
  }
}

// A folder named in the player's language shows in letters of that language: drawn in a system
// font where the embedded one has no glyph, not as the replacement glyph a missing one gets.
// Which scripts an installed font covers depends on the machine: one it cannot draw is said.
TEST_F(ErrorBoxPictureTest, EveryLetterOfAFolderNameShowsInAFontThatHasIt) {
  struct Case {
    const char* script;
    std::string name, replaced;  // the name, and as many replacement characters
    const char* characters;      // its letters, for fontconfig
    const char* package;
  };
  const std::string r = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"Greek", "Παιχνίδι", r + r + r + r + r + r + r + r, "3a0 3b1 3b9 3c7 3bd 3af 3b4", "fonts-dejavu-core"},
      {"Cyrillic", "Игры", r + r + r + r, "418 433 440 44b", "fonts-dejavu-core"},
      {"Hebrew", "שלום", r + r + r + r, "5e9 5dc 5d5 5dd", "fonts-dejavu-core"},
      {"Arabic", "ألعاب", r + r + r + r + r, "623 644 639 627 628", "fonts-dejavu-core"},
      {"Chinese", "游戏", r + r, "6e38 620f", "fonts-wqy-microhei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    if (!test_support::machineHasFontFor(c.characters)) {
      std::cout << "[ skipped  ] " << c.script << ": no installed font has its letters (" << c.package
                << " has them)\n";
      continue;
    }
    const std::unique_ptr<ErrorBoxPicture> named = drawn(missing("/home/" + c.name));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->missingCharacters(), std::vector<char32_t>{});
    const std::unique_ptr<ErrorBoxPicture> tofu = drawn(missing("/home/" + c.replaced), named->frameWidth(),
                                                        named->frameHeight());
    ASSERT_TRUE(tofu);
    EXPECT_NE(rowsOf(*named), rowsOf(*tofu));
  }
}

// A name in a right-to-left script reads right to left in its place in the path, Latin around it
// as it was: the same pixels as its letters in reverse under a left-to-right override, and not
// those of its letters in the order they are stored.
TEST_F(ErrorBoxPictureTest, ANameInHebrewReadsRightToLeftInItsPlace) {
  if (!test_support::machineHasFontFor("5e9 5dc 5d5 5dd")) GTEST_SKIP() << "no installed font has Hebrew (fonts-dejavu-core has)";
  const std::string leftToRight = "\u202D", popped = "\u202C";
  const std::unique_ptr<ErrorBoxPicture> named = drawn(missing("/home/שלום/games"));
  ASSERT_TRUE(named);
  const auto at = [&](const std::string& name) {
    return drawn(missing("/home/" + leftToRight + name + popped + "/games"), named->frameWidth(), named->frameHeight());
  };
  const std::unique_ptr<ErrorBoxPicture> reversed = at("םולש"), stored = at("שלום");
  ASSERT_TRUE(reversed && stored);
  EXPECT_EQ(rowsOf(*named), rowsOf(*reversed));
  EXPECT_NE(rowsOf(*named), rowsOf(*stored));
}

// Arabic letters join as the script writes them: the word is neither its letters kept apart by
// zero-width non-joiners nor their isolated presentation forms.
TEST_F(ErrorBoxPictureTest, ArabicLettersAreJoined) {
  if (!test_support::machineHasFontFor("623 644 639 627 628 fe83 fedd fec9 fe8d fe8f"))
    GTEST_SKIP() << "no installed font has Arabic and its isolated forms (fonts-dejavu-core has)";
  const std::unique_ptr<ErrorBoxPicture> joined = drawn(missing("/home/ألعاب"));
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->missingCharacters(), std::vector<char32_t>{});
  const std::string apart = "\u200C";
  for (const std::string& alone : {"أ" + apart + "ل" + apart + "ع" + apart + "ا" + apart + "ب",
                                   std::string("\uFE83\uFEDD\uFEC9\uFE8D\uFE8F")}) {
    const std::unique_ptr<ErrorBoxPicture> unjoined = drawn(missing("/home/" + alone), joined->frameWidth(),
                                                            joined->frameHeight());
    ASSERT_TRUE(unjoined);
    EXPECT_NE(rowsOf(*joined), rowsOf(*unjoined));
  }
}

// Line ends at the end of a message show nothing: the box is the one without them, and the
// reason stays on screen however many there are.
TEST_F(ErrorBoxPictureTest, LineEndsAtTheEndChangeNothing) {
  for (const std::string& text : {message, missing(pathOfLength(6000))})
    for (const size_t ends : {1u, 3u, 400u}) {
      SCOPED_TRACE(ends);
      const std::unique_ptr<ErrorBoxPicture> plain = drawn(text), ended = drawn(text + std::string(ends, '\n'));
      ASSERT_TRUE(plain && ended);
      EXPECT_EQ(ended->frameHeight(), plain->frameHeight());
      EXPECT_EQ(rowsOf(*ended), rowsOf(*plain));
      EXPECT_TRUE(endsWith(ended->_linesShown(), U"file not found"));
    }
}

// When fontconfig's first choice for a letter cannot be opened (its cache is stale), whatever
// bytes its file's name holds, or its glyphs are broken where its cmap claims them, the next font
// that has the letter draws it: left out is the broken file alone, not a neighbour whose name
// differs only in a byte XML cannot carry, a '*', a letter's case or a blank.
TEST_F(ErrorBoxPictureTest, ALetterComesFromTheNextFontWhenTheFirstCannotDrawIt) {
  const std::optional<std::string> regular = test_support::machineFontFile("DejaVu Sans:style=Book:charset=3b1");
  const std::optional<std::string> bold = test_support::machineFontFile("DejaVu Sans:style=Bold:charset=3b1");
  if (!regular || !bold) GTEST_SKIP() << "DejaVu Sans and DejaVu Sans Bold are not installed (fonts-dejavu-core has them)";
  using Broken = test_support::BrokenFirstFont::Broken;
  const struct {
    const char *file, *second;
    Broken broken;
  } cases[] = {{"a-first.ttf", "b-second.ttf", Broken::Zeroed},
               {"a-first\x01\x1B.ttf", "b-second.ttf", Broken::Zeroed},
               {"a-first\xFF\xED\xA0\xBD.ttf", "b-second.ttf", Broken::Zeroed},
               {"a-first&\"<'>*?.ttf", "b-second.ttf", Broken::Zeroed},
               {"a-first.ttf", "b-second.ttf", Broken::GlyphData},
               {"a-first\x01.ttf", "a-firstx.ttf", Broken::Zeroed},
               {"a-first\xFF*.ttf", "a-first\xFFx.ttf", Broken::Zeroed},
               {"Case.ttf", "case.ttf", Broken::Zeroed},
               {"Case.ttf", "ca se.ttf", Broken::Zeroed},
               {"Case.ttf", "case.ttf", Broken::GlyphData}};
  const std::string name = "Παιχνίδι", r = "\xEF\xBF\xBD";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " beside " + c.second);
    const test_support::BrokenFirstFont fonts(*regular, *bold, c.file, c.second, c.broken);
    const std::unique_ptr<ErrorBoxPicture> named = drawn(missing("/home/" + name));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->missingCharacters(), std::vector<char32_t>{});
    const auto& text = dynamic_cast<const backend::pango::TextLayout&>(named->_message());
    EXPECT_EQ(text._faceAt(text.text().find(name)).weight, 700);  // the second font's
    const std::unique_ptr<ErrorBoxPicture> tofu = drawn(missing("/home/" + r + r + r + r + r + r + r + r),
                                                        named->frameWidth(), named->frameHeight());
    ASSERT_TRUE(tofu);
    EXPECT_NE(rowsOf(*named), rowsOf(*tofu));
  }
}

// Letters the embedded font lacks come in its weight and style where the machine has a font of
// them with those letters: a Greek name beside the Latin, both upright and regular.
TEST_F(ErrorBoxPictureTest, SystemLettersHaveTheWeightAndStyleOfTheBoxsFont) {
  if (!test_support::machineHasFontFor("3a0 3b1:weight=80:slant=0"))
    GTEST_SKIP() << "no regular upright font with Greek is installed (fonts-dejavu-core has one)";
  const std::string path = "/home/Παιχνίδι";
  const std::unique_ptr<ErrorBoxPicture> named = drawn(missing(path));
  ASSERT_TRUE(named);
  const auto& text = dynamic_cast<const backend::pango::TextLayout&>(named->_message());
  const size_t greek = text.text().find(path) + 6, latin = text.text().find("Cannot");
  const backend::pango::TextLayout::Face own = text._faceAt(latin), system = text._faceAt(greek);
  EXPECT_EQ(own.family, "Roundsans");
  EXPECT_NE(system.family, own.family);
  EXPECT_EQ(system.weight, own.weight);
  EXPECT_EQ(system.upright, own.upright);
}

// The text is in the player's language, as the environment names it, whether or not the system has
// that locale: a character Chinese and Japanese share (直, U+76F4, in a Japanese folder name) is
// laid out as Japanese for a Japanese player, which takes its Japanese form from a font that has
// one, and as Chinese for a Chinese player. No font installed here draws the two forms apart, so
// the language each is laid out in is what is compared. With no language named, Pango's own holds.
TEST_F(ErrorBoxPictureTest, ItsLanguageIsThePlayers) {
  struct Case {
    const char *lcAll, *lang;
    std::string context, shared;  // the layout's language, and the shared character's ("" unchecked)
  };
  const Case cases[] = {
      {nullptr, "ja_JP.UTF-8", "ja-jp", "ja-jp"},
      {nullptr, "zh_CN.UTF-8", "zh-cn", "zh-cn"},
      {"zh_TW.UTF-8", "ja_JP.UTF-8", "zh-tw", "zh-tw"},
      {"", "ja_JP", "ja-jp", "ja-jp"},
      {"C", "ja_JP.UTF-8", "default", ""},  // Pango's own: the process locale's
  };
  const std::string path = "/home/\u76F4\u5B50";  // 直子
  const auto named = [](const PangoLanguage* language) {
    return std::string(language ? pango_language_to_string(language) : "none");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "(unset)") + " " + c.lang);
    const testsupport::LocaleVariables variables(c.lcAll, nullptr, c.lang);
    const std::unique_ptr<ErrorBoxPicture> picture =
        ErrorBoxPicture::make("Error", missing(path), runtime::languageOfTheEnvironment(), backend::pango::boxText());
    ASSERT_TRUE(picture);
    const auto& text = dynamic_cast<const backend::pango::TextLayout&>(picture->_message());
    PangoLayout* layout = text._native().layout;
    EXPECT_EQ(named(pango_context_get_language(pango_layout_get_context(layout))),
              c.context == "default" ? named(pango_language_get_default()) : c.context);
    if (c.shared.empty()) continue;
    const int shared = int(text.text().find("\u76F4"));
    std::string laidOut = "not laid out";
    PangoLayoutIter* runs = pango_layout_get_iter(layout);
    do {
      const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs);
      if (run && run->item->offset <= shared && shared < run->item->offset + run->item->length)
        laidOut = named(run->item->analysis.language);
    } while (pango_layout_iter_next_run(runs));
    pango_layout_iter_free(runs);
    EXPECT_EQ(laidOut, c.shared);
  }
}

// A character no installed font has is drawn as the replacement glyph, and named as missing.
TEST_F(ErrorBoxPictureTest, ACharacterNoFontHasIsTheReplacementGlyph) {
  const std::unique_ptr<ErrorBoxPicture> unknown = drawn(missing("/home/\xF4\x8F\xBF\xBD"));  // U+10FFFD
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->missingCharacters(), std::vector<char32_t>{U'\U0010FFFD'});
  const std::unique_ptr<ErrorBoxPicture> replaced = drawn(missing("/home/\xEF\xBF\xBD"));
  ASSERT_TRUE(replaced);
  EXPECT_EQ(rowsOf(*unknown), rowsOf(*replaced));
  const std::unique_ptr<ErrorBoxPicture> nul = drawn(missing(std::string("/home/\0", 7)));
  ASSERT_TRUE(nul);
  EXPECT_EQ(nul->missingCharacters(), std::vector<char32_t>{0});
  EXPECT_EQ(rowsOf(*nul), rowsOf(*replaced));
}

// A lone half of a surrogate pair in a name (a folder named in "modified UTF-8") is laid out as
// one replacement character, which the embedded font has: the text is well-formed and nothing
// is said to be missing.
TEST_F(ErrorBoxPictureTest, ALoneHalfOfAPairIsOneReplacementCharacter) {
  const std::string half = "\xED\xA0\xBD", replacement = "\xEF\xBF\xBD";
  const std::unique_ptr<ErrorBoxPicture> halved = drawn(missing("/home/" + half));
  ASSERT_TRUE(halved);
  EXPECT_EQ(halved->missingCharacters(), std::vector<char32_t>{});
  const std::unique_ptr<ErrorBoxPicture> replaced = drawn(missing("/home/" + replacement), halved->frameWidth(),
                                                          halved->frameHeight());
  ASSERT_TRUE(replaced);
  EXPECT_EQ(halved->_message().text(), replaced->_message().text());
  EXPECT_EQ(rowsOf(*halved), rowsOf(*replaced));
  const std::unique_ptr<ErrorBoxPicture> titled = ErrorBoxPicture::make("Error " + half, message, "", backend::pango::boxText());
  ASSERT_TRUE(titled);
  EXPECT_EQ(titled->_title().text(), "Error " + replacement);
}

// However long a message without a break, what is laid out is capped, so the box shows at once:
// its start and its end (the reason) around the marker, cut between characters.
TEST_F(ErrorBoxPictureTest, AVeryLongMessageIsLaidOutCappedKeepingItsStartAndItsEnd) {
  for (const std::string letter : {"a", "\xC3\xA9", "\xE6\xB8\xB8", "\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(letter);
    std::string folder = "/home/x";
    while (folder.size() < 3 * ErrorBoxPicture::kMostLaidOut) folder += letter;
    const std::string text = missing(folder);
    const std::unique_ptr<ErrorBoxPicture> picture = drawn(text);
    ASSERT_TRUE(picture);
    const std::string& laidOut = picture->_message().text();
    EXPECT_LE(laidOut.size(), ErrorBoxPicture::kMostLaidOut + 3);
    EXPECT_TRUE(runtime::utf16::isWellFormedUtf8(laidOut));
    EXPECT_EQ(laidOut.substr(0, 40), text.substr(0, 40));
    EXPECT_NE(laidOut.find("\u2026"), std::string::npos);
    EXPECT_TRUE(endsWith(picture->_linesShown(), U"file not found"));
  }
}

// A folder named right to left by an override whose end lies in the middle the cut leaves out:
// the override is ended before the marker, so the reason after it is not drawn backwards.
TEST_F(ErrorBoxPictureTest, AnOverrideTheCutLeavesOpenIsEndedBeforeTheMarker) {
  const std::string override = "\u202E", end = "\u202C";
  const std::string folder(2 * ErrorBoxPicture::kMostLaidOut, 'x');
  const std::string text = missing("/home/" + override + folder + end + "/" + folder);
  const std::unique_ptr<ErrorBoxPicture> picture = drawn(text);
  ASSERT_TRUE(picture);
  const std::string& laidOut = picture->_message().text();
  const size_t marker = laidOut.find("\u2026");
  ASSERT_NE(marker, std::string::npos);
  EXPECT_EQ(laidOut.substr(marker - 4, 4), "x" + end);
  EXPECT_TRUE(endsWith(picture->_linesShown(), U"file not found"));
}

} // namespace

namespace {

// Text carried from outside keeps its direction controls to itself: the reason after it reads in
// order, whatever the id or a folder holds or leaves open, where it shows whole and where the
// middle gives way inside the path (its start kept, or its end, which an isolate cut away ends).
// Laid out on one line, as the box makes it before it wraps it to a width.
TEST_F(ErrorBoxPictureTest, TheReasonReadsInOrderWhateverTheCarriedTextLeavesOpen) {
  const std::string lre = "\u202A", rle = "\u202B", pdf = "\u202C", lro = "\u202D", rlo = "\u202E";
  const std::string lri = "\u2066", rli = "\u2067", fsi = "\u2068", pdi = "\u2069";
  std::string thousand;
  for (int i = 0; i < 1000; ++i) thousand += i % 2 ? rlo : rli;
  const std::vector<std::string> pieces = {
      rlo + "games", lre + "games", rle + "games", lro + "games", lri + "games", rli + "games",
      fsi + "\u05E9games", std::string(1000, 'x') + rlo, thousand, rle + "x" + pdi + "y", pdf + pdi + "x",
      "\u05E9\u05DC" + rle + "1", "\u061C\u200F1" + rlo, lri + "x" + rle + "abc" + pdi};
  const std::string longFolder(ErrorBoxPicture::kMostLaidOut, 'x'), tail = "): file not found";
  std::vector<std::string> messages;
  for (const std::string& piece : pieces)
    for (const std::string& path : {"/home/" + piece + "/games", "/home/" + piece + longFolder + "/games",
                                    "/home/" + longFolder + piece, "/" + lri + longFolder + piece})
      messages.push_back(carriedMissing("block", path));
  for (const std::string& piece : pieces)
    for (const std::string& path : {std::string("/home/games"), "/home/" + longFolder}) messages.push_back(carriedMissing(piece, path));
  // And pieces made at random of the controls, letters of both directions and digits, whole and cut.
  const std::string alphabet[] = {lre, rle, pdf, lro, rlo, lri, rli, fsi, pdi, "\u200E", "\u200F", "\u061C",
                                  "a", "\u05E9", "\u0627", "1", "/", " "};
  std::mt19937 random(62);
  for (int made = 0; made < 16; ++made) {
    std::string piece;
    for (size_t length = 1 + random() % 12; length > 0; --length) piece += alphabet[random() % std::size(alphabet)];
    messages.push_back(carriedMissing("block", "/home/" + piece));
    messages.push_back(carriedMissing("block", "/" + piece + longFolder + piece));
  }
  for (const std::string& text : messages) {
    const std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make("Error", text, "", backend::pango::boxText());
    ASSERT_TRUE(picture);
    const std::string& laidOut = picture->_message().text();
    EXPECT_TRUE(endsReadingInOrder(*picture, tail)) << runtime::oneLine(text.substr(0, 80)) << " … "
                                                    << runtime::oneLine(laidOut.substr(laidOut.size() - std::min<size_t>(80, laidOut.size())));
  }
}

} // namespace
