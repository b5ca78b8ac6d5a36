#include "game/credits/CreditsState.h"

#include <gtest/gtest.h>

#include "corvexa/support/GameHarness.h"
#include "corvexa/system/scaleModes/BaseScaleMode.h"
#include "game/PlayState.h"
#include "game/credits/CreditLine.h"
#include "game/support/GameFiles.h"
#include "game/ui/BasicButton.h"
#include "game/ui/TextButton.h"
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
  void frames(int count) {
    for (int i = 0; i < count; ++i) harness.frameAt(now += 20);
  }
  std::shared_ptr<CreditsState> open() {
    play->showCredits();
    frames(1);
    return std::dynamic_pointer_cast<CreditsState>(play->subState);
  }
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
  const double y0 = title->get_height() + 40;

  auto rows = membersOf<CreditLine>(*credits);
  ASSERT_EQ(rows.size(), 4u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->get_x(), 40);
    EXPECT_EQ(rows[i]->text->get_y(), y0 + 96 * double(i)) << i;
  }
  // Two icons: text, 50, icon, 50, icon; each 48 high, 12 below the row's top.
  auto icons = rows[0]->group->members;
  auto first = std::dynamic_pointer_cast<game::ui::BasicButton>(icons->get(1));
  auto second = std::dynamic_pointer_cast<game::ui::BasicButton>(icons->get(2));
  ASSERT_TRUE(first && second);
  EXPECT_DOUBLE_EQ(first->get_x(), 40 + rows[0]->text->get_width() + 50);
  EXPECT_DOUBLE_EQ(second->get_x(), first->get_x() + first->get_width() + 50);
  EXPECT_DOUBLE_EQ(first->spr->get_height(), 48);
  EXPECT_EQ(first->get_y(), y0 + 12);

  auto notice = credits->tarvinLink;
  EXPECT_EQ(notice, texts[1]);
  EXPECT_EQ(notice->get_y(), y0 + 3 * 96 + 192);
  EXPECT_EQ(runtime::utf16::length(CreditsState::notice), 108);
  EXPECT_EQ(CreditsState::notice.substr(80), CreditsState::noticeUrl);

  auto close = membersOf<game::ui::TextButton>(*credits);
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0]->get_x() + close[0]->get_width(), 1900);
  EXPECT_EQ(close[0]->get_y() + close[0]->get_height(), 1060);
}

TEST_F(CreditsStateTest, HoverHighlightsTheAddressOnceAndAReopenedOverlayStartsPlain) {
  auto credits = open();
  auto notice = credits->tarvinLink;
  lumo::display::Stage::_setPointer(1800, notice->get_y() + 5);  // beside the text, inside its box
  frames(3);
  EXPECT_TRUE(credits->tarvinLinkHover);
  EXPECT_EQ(notice->_formatRanges.size(), 1u);
  lumo::display::Stage::_setPointer(1800, 10);
  frames(1);
  EXPECT_FALSE(credits->tarvinLinkHover);
  EXPECT_TRUE(notice->_formatRanges.empty());

  lumo::display::Stage::_setPointer(1800, notice->get_y() + 5);
  frames(1);
  credits->close();
  frames(1);
  EXPECT_FALSE(play->subState);
  lumo::display::Stage::_setPointer(1800, 10);
  auto again = open();
  ASSERT_TRUE(again);
  EXPECT_NE(again, credits);
  EXPECT_FALSE(again->tarvinLinkHover);
  EXPECT_TRUE(again->tarvinLink->_formatRanges.empty());
}

TEST_F(CreditsStateTest, ThePlayStateStandsStillWhileTheSpawnTimerRuns) {
  auto credits = open();
  const double remainder = play->levelRemainder;
  frames(200);  // four seconds
  EXPECT_EQ(play->levelRemainder, remainder);
  ASSERT_GE(play->blockGroup->length, 1);
  EXPECT_EQ(play->blockGroup->members->get(0)->get_x(), 1920);  // waits at the right edge
}

} // namespace
