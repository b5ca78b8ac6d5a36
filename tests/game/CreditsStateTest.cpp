#include "game/credits/CreditsState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "corvexa/support/GameHarness.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "game/PlayState.h"
#include "game/credits/CreditLine.h"
#include "game/support/GameFiles.h"
#include "game/ui/BasicButton.h"
#include "game/ui/TextButton.h"
#include "lumo/Lib.h"
#include "lumo/display/Stage.h"
#include "runtime/Utf16.h"

namespace {

using game::credits::CreditLine;
using game::credits::CreditsState;

class CreditsStateTest : public testing::Test {
protected:
  CreditsStateTest() {
    game_test::gameFiles();
    harness.start(1920, 1080, game::registerGameClasses(), 1.0, 50, 50, true);
    corvexa::CvxG::scaleMode->scale->set(1, 1);  // pointer in scene pixels
    play = std::dynamic_pointer_cast<game::PlayState>(harness.game->_state);
  }
  // Each frame moves the clock on by 20 ms, so 50 frames make a second. The time passed is
  // absolute, and `now` is kept between calls so that it never runs backwards.
  void frames(int count) {
    for (int i = 0; i < count; ++i) harness.frameAt(now += 20);
  }
  // Asks the play state for the overlay and runs a frame before reading subState. The answer is
  // null if the sub state is not a CreditsState, so check it before use.
  std::shared_ptr<CreditsState> open() {
    play->showCredits();
    frames(1);
    return std::dynamic_pointer_cast<CreditsState>(play->subState);
  }
  // Looks at the overlay's direct members and keeps their order, so the first text found is the
  // one added first. Texts inside a CreditLine's own group are not found, which is why the layout
  // test expects just two.
  template <class T> std::vector<std::shared_ptr<T>> membersOf(const CreditsState& credits) {
    std::vector<std::shared_ptr<T>> found;
    for (int32_t i = 0; i < credits.members->length(); ++i)
      if (auto member = std::dynamic_pointer_cast<T>(credits.members->get(i))) found.push_back(member);
    return found;
  }

  corvexa::test::GameHarness harness;
  std::shared_ptr<game::PlayState> play;
  int32_t now = 0;
};

TEST_F(CreditsStateTest, TheLayoutFollowsTheTitleWithRowsNoticeAndCloseInTheCorner) {
  auto credits = open();
  ASSERT_TRUE(credits);
  auto texts = membersOf<corvexa::text::CvxText>(*credits);
  ASSERT_EQ(texts.size(), 2u);  // the title and the notice
  auto title = texts[0];
  EXPECT_EQ(title->get_y(), 16);
  EXPECT_DOUBLE_EQ(title->get_x() + title->get_width() / 2, 960);
  // The rows start 40 px below the title's height and follow 96 px apart, so the fourth is at y0 +
  // 288 and the notice, 192 px further down, at y0 + 480.
  const double y0 = title->get_height() + 40;

  auto rows = membersOf<CreditLine>(*credits);
  ASSERT_EQ(rows.size(), 4u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->get_x(), 40);
    EXPECT_EQ(rows[i]->text->get_y(), y0 + 96 * double(i)) << i;
    // xAcc is where the next icon would go and so includes a trailing gap of 50; without that it
    // is the row's right end. The limit of 1880 leaves the same 40 px margin as on the left.
    EXPECT_LE(rows[i]->get_x() + rows[i]->xAcc - 50, 1880) << "row " << i << " fits on the scene";
    // A row without a web page shows its text alone.
    EXPECT_EQ(rows[i]->group->members->length(), 1 + int32_t(CreditsState::rows[i].links.size())) << i;
  }
  // An icon: text, 50, icon; 48 high, 12 below the row's top.
  auto icon = std::dynamic_pointer_cast<game::ui::BasicButton>(rows[1]->group->members->get(1));
  ASSERT_TRUE(icon);
  EXPECT_DOUBLE_EQ(icon->get_x(), 40 + rows[1]->text->get_width() + 50);
  EXPECT_DOUBLE_EQ(icon->spr->get_height(), 48);
  EXPECT_EQ(icon->get_y(), rows[1]->get_y() + 12);

  auto notice = credits->tarvinLink;
  EXPECT_EQ(notice, texts[1]);
  EXPECT_EQ(notice->get_y(), y0 + 3 * 96 + 192);
  EXPECT_EQ(notice->textField->get_numLines(), 2) << "each of its lines fits the field";
  // The range is half open and counted in UTF-16 units, so a change to the notice's wording before
  // the address must move both urlStart and urlEnd.
  EXPECT_EQ(runtime::utf16::substr(CreditsState::notice, CreditsState::urlStart,
                                   CreditsState::urlEnd - CreditsState::urlStart),
            CreditsState::noticeUrl);

  auto close = membersOf<game::ui::TextButton>(*credits);
  ASSERT_EQ(close.size(), 1u);
  // 20 px remain to the right and below in a scene of 1920 by 1080.
  EXPECT_EQ(close[0]->get_x() + close[0]->get_width(), 1900);
  EXPECT_EQ(close[0]->get_y() + close[0]->get_height(), 1060);
}

TEST_F(CreditsStateTest, ARowWithTwoLinksSpacesItsIcons) {
  const std::string icon = "assets/images/web_icon.png";
  // This line is made on its own and not placed, so its positions count from x = 0, without the 40
  // px margin the overlay gives its rows.
  auto line = runtime::make<CreditLine>(std::string("Two pages"));
  line->addLink("https://www.debian.org/", icon);
  line->addLink("https://packages.debian.org/", icon);
  auto first = std::dynamic_pointer_cast<game::ui::BasicButton>(line->group->members->get(1));
  auto second = std::dynamic_pointer_cast<game::ui::BasicButton>(line->group->members->get(2));
  ASSERT_TRUE(first && second);
  EXPECT_DOUBLE_EQ(first->get_x(), line->text->get_width() + 50);
  EXPECT_DOUBLE_EQ(second->get_x(), first->get_x() + first->get_width() + 50);
  EXPECT_DOUBLE_EQ(line->xAcc, second->get_x() + second->get_width() + 50);
}

// No invented makers: the art is ours, and each font's row names it, the authors and the licence
// that its Debian package's copyright file gives, with a link to the home page the package names.
TEST_F(CreditsStateTest, TheRowsCreditOurArtAndEachFontAsItsPackageDoes) {
  const auto& rows = CreditsState::rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NE(rows[0].text.find("tools/"), std::string::npos);
  EXPECT_TRUE(rows[0].links.empty());
  const struct {
    const char* font;
    const char* package;
    std::vector<std::string> authors;
    std::vector<std::string> licence;         // as the row says it
    std::vector<std::string> copyrightLines;  // what the package's file says of it
    const char* homePage;
  } fonts[] = {
      {"IBM 3270", "fonts-3270", {"Ricardo Banffy", "Paul Mattes"}, {"BSD-3", "OFL"}, {"License: BSD3|SIL"},
       "https://github.com/rbanffy/3270font"},
      {"Atari Small", "fonts-atarismall", {"Thomas A. Fine", "G\u00fcrkan Myczko"}, {"free with notice"},
       {"provided this notice\n    is preserved"}, "http://www.aiei.ch/atari/"},
      {"Quicksand", "fonts-quicksand", {"The Quicksand Project Authors"}, {"SIL OFL 1.1"}, {"License: OFL-1.1"},
       "https://fonts.google.com/specimen/Quicksand"},
  };
  for (size_t i = 0; i < std::size(fonts); ++i) {
    // Row 0 credits the art, so the font at index i belongs to row i + 1.
    const auto& row = rows[i + 1];
    const auto& font = fonts[i];
    std::ifstream file(std::string("/usr/share/doc/") + font.package + "/copyright");
    // A file that cannot be opened reads as an empty string, so a package that is not installed
    // fails at the next line, by name.
    const std::string copyright{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(copyright.empty()) << font.package;
    EXPECT_NE(row.text.find(font.font), std::string::npos) << row.text;
    for (const auto& author : font.authors) {
      EXPECT_NE(row.text.find(author), std::string::npos) << row.text;
      EXPECT_NE(copyright.find(author), std::string::npos) << author << " in " << font.package;
    }
    for (const auto& words : font.licence) EXPECT_NE(row.text.find(words), std::string::npos) << row.text;
    // These must match the file to the letter, line breaks and indentation included.
    for (const auto& line : font.copyrightLines) EXPECT_NE(copyright.find(line), std::string::npos) << line;
    ASSERT_EQ(row.links.size(), 1u) << row.text;
    EXPECT_EQ(row.links[0].url, font.homePage);
    EXPECT_TRUE(lumo::Lib::isSafeUrl(row.links[0].url));
  }
  EXPECT_TRUE(lumo::Lib::isSafeUrl(CreditsState::noticeUrl));
  EXPECT_NE(CreditsState::notice.find("assets/fonts/"), std::string::npos);
}

TEST_F(CreditsStateTest, HoverHighlightsTheAddressOnceAndAReopenedOverlayStartsPlain) {
  auto credits = open();
  auto notice = credits->tarvinLink;
  lumo::display::Stage::_setPointer(1800, notice->get_y() + 5);  // beside the text, inside its box
  // Three frames of hovering must still leave a single format range: the highlight is added when
  // the pointer enters, not again in each frame.
  frames(3);
  EXPECT_TRUE(credits->tarvinLinkHover);
  ASSERT_EQ(notice->_formatRanges.size(), 1u);
  EXPECT_EQ(notice->_formatRanges[0]->range->start, CreditsState::urlStart);
  EXPECT_EQ(notice->_formatRanges[0]->range->end, CreditsState::urlEnd);
  lumo::display::Stage::_setPointer(1800, 10);
  frames(1);
  EXPECT_FALSE(credits->tarvinLinkHover);
  EXPECT_TRUE(notice->_formatRanges.empty());

  // The overlay is closed while highlighted, the case in which a leftover hover state could show
  // up in the next one.
  lumo::display::Stage::_setPointer(1800, notice->get_y() + 5);
  frames(1);
  credits->close();
  frames(1);
  EXPECT_FALSE(play->subState);
  // Moved away before reopening, or the new overlay would rightly be highlighted by the pointer
  // itself.
  lumo::display::Stage::_setPointer(1800, 10);
  auto again = open();
  ASSERT_TRUE(again);
  // `credits` still holds the closed overlay, so its address cannot be reused and the comparison
  // proves that a new one was made.
  EXPECT_NE(again, credits);
  EXPECT_FALSE(again->tarvinLinkHover);
  EXPECT_TRUE(again->tarvinLink->_formatRanges.empty());
}

TEST_F(CreditsStateTest, ThePlayStateStandsStillWhileTheSpawnTimerRuns) {
  auto credits = open();
  const double remainder = play->levelRemainder;
  frames(200);  // four seconds
  EXPECT_EQ(play->levelRemainder, remainder);
  // A block in the group shows that the timer went on, and its place at the edge that the block
  // itself was not updated.
  ASSERT_GE(play->blockGroup->length, 1);
  EXPECT_EQ(play->blockGroup->members->get(0)->get_x(), 1920);  // waits at the right edge
}

} // namespace
