/*
 * Checks the ticker that types one line after another behind a prompt. Each line has six seconds;
 * when lineTime falls below zero the next line of the current set becomes the target and is typed
 * from nothing. Changing the set leaves the shown text alone and takes effect at the next change
 * of line.
 */
#include "game/FeatureText.h"

#include <gtest/gtest.h>

#include "corvexa/support/GraphicsFixture.h"
#include "game/support/GameFiles.h"

namespace {

using game::FeatureText;

class FeatureTextTest : public testing_support::GraphicsFixture {
protected:
  FeatureTextTest() {
    game_test::gameFiles();
    ticker = runtime::make<FeatureText>(440, 850);
  }
  std::string target() const { return ticker->text->_finalText; }
  // Runs until the line changes.
  void nextLine() {
    const double left = ticker->lineTime;
    // Brings lineTime to exactly 0, which does not yet change the line; the tiny step after it
    // does.
    ticker->update(left);
    ticker->update(0.001);
  }
  std::shared_ptr<FeatureText> ticker;
};

TEST_F(FeatureTextTest, TypesTheFirstLineBehindThePrompt) {
  EXPECT_EQ(ticker->caret->get_text(), ">>");
  EXPECT_EQ(ticker->caret->_font, "CheckboxFLF");
  EXPECT_EQ(ticker->text->get_x(), 440 + ticker->caret->get_width() + 48);
  EXPECT_EQ(target(), "COFFEE_COFFEE_COFFEE...");
  // Three letters in 0.35 s: one takes about a tenth of a second.
  ticker->update(0.35);
  EXPECT_EQ(ticker->text->get_text(), "COF");
}

TEST_F(FeatureTextTest, TheLineChangesInTheFirstStepBelowZero) {
  ticker->update(6.0);
  EXPECT_EQ(ticker->lineTime, 0);
  EXPECT_EQ(target(), "COFFEE_COFFEE_COFFEE...");
  ticker->update(0.02);
  EXPECT_EQ(target(), "INPUT_STREAM_DATA...");
  EXPECT_EQ(ticker->text->get_text(), "");  // typed anew
  // A full six seconds again: the 0.02 s by which the last line overran is not taken off.
  EXPECT_EQ(ticker->lineTime, 6.0);
  for (const char* expected : {"ADJUST_MIC_VOLUME...", "STRETCH_1_2_3_1_2...", "VOCAL_WARMUP_AAAA...",
                               "COFFEE_COFFEE_COFFEE..."}) {
    nextLine();
    EXPECT_EQ(target(), expected);
  }
}

TEST_F(FeatureTextTest, ANewSetGoesOnWithItsSecondLineAndWraps) {
  EXPECT_EQ(ticker->set_set(1), 1);
  EXPECT_EQ(target(), "COFFEE_COFFEE_COFFEE...");  // the shown line stays
  for (const char* expected : {"INPUT_STREAM_DATA...", "ADJUST_MIC_VOLUME...", "STRETCH_1_2_3_1_2...",
                               "VOCAL_WARMUP_AAAA...", "SPEEEEEEEEEEEEEED...", "COFFEE_COFFEE_COFFEE..."}) {
    nextLine();
    EXPECT_EQ(target(), expected);
  }
}

TEST_F(FeatureTextTest, LeavingASixLineSetOnItsLastLineForSetZeroIsSafe) {
  ticker->set_set(2);
  for (int i = 0; i < 5; ++i) nextLine();
  EXPECT_EQ(target(), "OZMI_IS_OZMI..........");
  EXPECT_EQ(ticker->line, 5);
  ticker->set_set(0);
  EXPECT_EQ(ticker->line, 0);
  nextLine();
  EXPECT_EQ(target(), "INPUT_STREAM_DATA...");
  ticker->set_set(7);  // a set that does not exist shows nothing and stays on line 0
  nextLine();
  EXPECT_EQ(target(), "");
  EXPECT_EQ(ticker->line, 0);
}

} // namespace
