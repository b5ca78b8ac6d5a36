#include "corvexa/addons/text/CvxTypeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/CvxState.h"
#include "corvexa/input/InputGame.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/system/CvxSound.h"
#include "lumo/media/SoundMixer.h"
#include "lumo/utils/Assets.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"

namespace {

using corvexa::CvxG;
using corvexa::addons::text::CvxTypeText;
using runtime::make;

class CvxTypeTextTest : public testing::Test {
protected:
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }
  ~CvxTypeTextTest() override { lumo::media::SoundMixer::stopAll(); }

  std::shared_ptr<CvxTypeText> typer(const std::string& text, int32_t width = 0) {
    auto made = make<CvxTypeText>(0, 0, width, text);
    made->eraseCallback = [this] { erasures++; };
    return made;
  }
  std::shared_ptr<corvexa::system::CvxSound> beep() {
    return make<corvexa::system::CvxSound>()->loadEmbedded(lumo::utils::Assets::getSound("corvexa/sounds/beep.ogg"));
  }

  corvexa::test::InputGame game;
  int completions = 0;
  int erasures = 0;
  CvxTypeText::Callback done = [this] { completions++; };  // start takes the complete callback
};

TEST_F(CvxTypeTextTest, OneLongStepTypesSeveralCharactersWithOneSound) {
  auto t = typer("Hello world");
  t->sounds = std::make_shared<runtime::Array<std::shared_ptr<corvexa::system::CvxSound>>>();
  t->sounds->push(beep());
  t->sounds->push(beep());
  t->start(std::nullopt, false, false, nullptr, done);  // delay 0.05
  t->update(0);
  EXPECT_EQ(t->get_text(), "");

  corvexa::math::CvxRandom oneDraw = *CvxG::random;
  oneDraw.float_();
  t->update(0.16);
  EXPECT_EQ(t->get_text(), "Hel");
  EXPECT_NEAR(t->_timer, 0.01, 1e-9);
  EXPECT_EQ(CvxG::random->internalSeed, oneDraw.internalSeed);  // one pick for the whole step
  EXPECT_EQ(t->sounds->get(0)->get_playing() + t->sounds->get(1)->get_playing(), 1);

  // With finishSounds nothing is stopped, and a sound still playing is not restarted.
  t->finishSounds = true;
  const double before = t->sounds->get(0)->get_time() + t->sounds->get(1)->get_time();
  t->update(0.05);
  EXPECT_EQ(t->get_text(), "Hell");
  EXPECT_GE(t->sounds->get(0)->get_playing() + t->sounds->get(1)->get_playing(), 1);
  EXPECT_GE(t->sounds->get(0)->get_time() + t->sounds->get(1)->get_time(), before);
}

TEST_F(CvxTypeTextTest, EachCharacterTakesSixStepsAndTheEndIsReportedOnce) {
  auto t = typer("abc");
  t->start(0.1, false, false, nullptr, done);
  std::vector<int> shownAt;
  int completedAt = -1;
  for (int step = 1; step <= 40; step++) {
    const size_t before = t->get_text().size();
    t->update(1.0 / 60);
    if (t->get_text().size() != before) shownAt.push_back(step);
    if (completions == 1 && completedAt < 0) completedAt = step;
  }
  // Six sixtieths fall just short of 0.1 in floating point, so the first one takes a seventh step.
  EXPECT_EQ(shownAt, (std::vector<int>{7, 13, 19}));
  EXPECT_EQ(completedAt, 19);
  EXPECT_EQ(completions, 1);

  // A new text types from its first character again.
  t->resetText("xy");
  EXPECT_EQ(t->get_text(), "");
  t->start(0.1);
  t->update(0.1);
  EXPECT_EQ(t->get_text(), "x");
}

// Steps and delays in binary fractions, so the sums are exact.
TEST_F(CvxTypeTextTest, AutoEraseWaitsThenErasesDownToThePrefix) {
  for (double wait : {1.0, 0.0}) {
    erasures = 0;
    auto t = typer("abc");
    t->prefix = "> ";
    t->waitTime = wait;
    t->eraseDelay = 0.125;
    t->start(0.125, false, true, nullptr, done);
    t->update(0.375);
    EXPECT_EQ(t->get_text(), "> abc");
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->_waiting, wait > 0);
    EXPECT_EQ(t->_erasing, wait == 0);
    if (wait > 0) {
      for (double step : {0.5, 0.25, 0.1875}) t->update(step);
      EXPECT_TRUE(t->_waiting);
      t->update(0.0625);  // the wait is over, and this step already counts towards erasing
      EXPECT_TRUE(t->_erasing);
    } else {
      t->update(0.0625);
    }
    EXPECT_EQ(t->get_text(), "> abc") << wait;
    t->update(0.0625);
    EXPECT_EQ(t->get_text(), "> ab") << wait;
    t->update(0.125);
    EXPECT_EQ(t->get_text(), "> a");
    EXPECT_EQ(erasures, 0);
    t->update(0.125);
    EXPECT_EQ(t->get_text(), "> ");
    EXPECT_EQ(erasures, 1) << wait;
    t->update(0.125);
    EXPECT_EQ(erasures, 1);
    completions = 0;
  }
}

TEST_F(CvxTypeTextTest, TheCursorBlinksInTheSecondHalfOfEachPeriod) {
  auto t = typer("ab\ncd");
  t->showCursor = true;
  t->start(100);  // nothing gets typed
  struct Step {
    double elapsed;
    bool cursor;
  };
  const Step steps[] = {{0.25, false}, {0.01, true}, {0.24, true}, {0.01, true}, {0.1, false}, {0.2, true}};
  for (const Step& step : steps) {
    t->update(step.elapsed);
    EXPECT_EQ(t->get_text(), step.cursor ? "|" : "") << t->_cursorTimer;
  }
  t->_length = 2;  // right before the line feed the cursor stays away
  t->update(0.01);
  EXPECT_EQ(t->get_text(), "ab");
}

// An emoji is two units: half of it typed shows as one unit, and the cursor check looks at the
// unit that follows what is shown.
TEST_F(CvxTypeTextTest, HalfAnEmojiTypedIsOneUnitAndTheCursorLooksRightAfterIt) {
  auto t = typer("\xF0\x9F\x98\x80" "a\nb");
  t->showCursor = true;
  t->start(100);  // nothing gets typed but what the test sets
  const std::u16string shown[] = {u"|", u"\xD83D|", u"\xD83D\xDE00|", u"\xD83D\xDE00" "a", u"\xD83D\xDE00" "a\n|"};
  for (int32_t length = 0; length < 5; ++length) {
    t->_length = length;
    t->_cursorTimer = 0.3;  // in the cursor's half of the blink period
    t->update(0);
    EXPECT_EQ(runtime::utf16::fromUtf8(t->get_text()), shown[length]) << length;
  }
}

TEST_F(CvxTypeTextTest, TypingCompletesAlsoWhenNothingIsLeftToShow) {
  auto shown = typer("abc");
  shown->start(0.1, false, false, nullptr, done);
  shown->skip();
  shown->update(0);
  EXPECT_EQ(shown->get_text(), "abc");
  EXPECT_EQ(completions, 1);  // in the step of the skip
  shown->start(std::nullopt, false, false, nullptr, done);  // fully shown already: completes at once
  shown->update(0);
  EXPECT_EQ(completions, 2);

  for (const char* prefix : {"", "> "}) {
    completions = 0;
    auto empty = typer("");
    empty->prefix = prefix;
    empty->start(std::nullopt, false, false, nullptr, done);
    empty->update(0);
    EXPECT_EQ(empty->get_text(), prefix);
    EXPECT_EQ(completions, 1) << '"' << prefix << '"';
    empty->start(std::nullopt, false, false, nullptr, done);  // the prefix is shown already
    empty->update(0);
    EXPECT_EQ(completions, 2) << '"' << prefix << '"';
  }
}

TEST_F(CvxTypeTextTest, SkippingTheWaitOrTheErasingEndsAsAnErase) {
  for (bool waiting : {true, false}) {
    erasures = 0;
    auto t = typer("abcdef");
    t->prefix = "$ ";
    t->waitTime = waiting ? 1 : 0;
    t->eraseDelay = 0.125;
    t->start(0.125, false, true);
    t->update(0.75);
    if (!waiting) t->update(0.125);
    ASSERT_EQ(t->_waiting, waiting);
    ASSERT_EQ(t->get_text(), waiting ? "$ abcdef" : "$ abcde");
    t->skip();
    t->update(0.001);
    EXPECT_EQ(t->get_text(), "$ ");
    EXPECT_EQ(erasures, 1) << waiting;
    EXPECT_FALSE(t->_erasing || t->_waiting || t->_typing);
  }
}

TEST_F(CvxTypeTextTest, ASkipKeyCompletesTypingEvenWhilePaused) {
  auto t = typer("a longer line");
  game.harness.game->_state->add(t);
  t->start(0.1, false, false, std::make_shared<runtime::Array<int32_t>>(std::vector<int32_t>{32}), done);
  t->paused = true;
  for (int i = 0; i < 10; i++) game.step();
  EXPECT_EQ(t->get_text(), "");
  game.keyDown(32);
  game.step();
  EXPECT_EQ(t->get_text(), "a longer line");
  EXPECT_EQ(completions, 1);
}

TEST_F(CvxTypeTextTest, SpacesWhereTheFieldWrapsBecomeLineFeeds) {
  auto narrow = typer("wrapping words", 40);
  const int32_t lines = narrow->textField->get_numLines();
  narrow->start();
  EXPECT_EQ(narrow->_finalText, "wrapping\nwords");
  EXPECT_EQ(narrow->get_text(), "");
  narrow->set_text(narrow->_finalText);
  EXPECT_EQ(narrow->textField->get_numLines(), std::max(lines, 2));

  auto wide = typer("fits well", 300);
  wide->start();
  EXPECT_EQ(wide->_finalText, "fits well");
  auto fitted = typer("no wrap at all");  // width 0: the field fits the text
  fitted->start();
  EXPECT_EQ(fitted->_finalText, "no wrap at all");
}

TEST_F(CvxTypeTextTest, TheBuiltInClickIsLoadedOnceAndPlayed) {
  auto t = typer("clicks");
  t->useDefaultSound = true;
  t->start();
  ASSERT_TRUE(t->_sound);
  EXPECT_TRUE(t->_sound->get_sound());
  EXPECT_GT(t->_sound->get_length(), 0);
  const auto first = t->_sound;
  t->update(0.05);
  EXPECT_TRUE(t->_sound->get_playing());
  t->start(std::nullopt, true);
  EXPECT_EQ(t->_sound, first);  // the same sound and its one channel
}

} // namespace
