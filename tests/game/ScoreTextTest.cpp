/*
 * Checks the score line's text, font, position and width, and that setting a new number updates
 * both text and width.
 */
#include "game/ScoreText.h"

#include <gtest/gtest.h>

#include "corvexa/support/GraphicsFixture.h"
#include "game/support/GameFiles.h"

namespace {

using game::ScoreText;

class ScoreTextTest : public testing_support::GraphicsFixture {
protected:
  ScoreTextTest() { game_test::gameFiles(); }
};

TEST_F(ScoreTextTest, ShowsTheLabelAColonAndTheNumberInTheGameFont) {
  auto best = runtime::make<ScoreText>(0, 20, "BEST_SPEED");
  EXPECT_EQ(best->labelText->get_text(), "BEST_SPEED: 0");
  EXPECT_EQ(best->labelText->_font, "CheckboxFLF");
  EXPECT_EQ(best->labelText->get_y(), 20);
  auto current = runtime::make<ScoreText>(20, 20, "CURRENT_SPEED");
  // Measured while the text still ends in "0"; "13" has one more digit, so the width must grow.
  const double narrow = current->get_width();
  EXPECT_EQ(current->set_value(13), 13);
  EXPECT_EQ(current->labelText->get_text(), "CURRENT_SPEED: 13");
  EXPECT_EQ(current->get_value(), 13);
  EXPECT_GT(current->get_width(), narrow);  // the play state right-aligns by this width
  EXPECT_EQ(current->get_width(), current->labelText->get_width());
  // A missing label is written out as "null", not left empty.
  EXPECT_EQ(runtime::make<ScoreText>(0, 0, std::nullopt)->labelText->get_text(), "null: 0");
}

} // namespace
