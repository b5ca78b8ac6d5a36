/*
 * Drives the completion list of the debug console from its candidates to the rows on screen. A
 * filter turns originalItems into the ordered items, key presses sent through the game move
 * selectedIndex and the visible range, and the row labels show that range. Enter and Escape end in
 * the closed state, where the filter is empty again. The callbacks are plain fields that a test
 * sets to record what the list reports.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvexa/system/debug/DebugStage.h"
#include "corvexa/system/debug/completion/CompletionList.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::debug::completion::CompletionList;
using Items = CompletionList::Items;

struct CompletionListTest : testing::Test {
  corvexa::test::DebugStage debug;

  // Sets the candidates directly on the list, which does not filter them; tests that look at rows
  // or items call set_filter afterwards.
  std::shared_ptr<CompletionList> list(int32_t rows, const std::vector<std::string>& candidates) {
    auto made = runtime::make<CompletionList>(rows);
    made->originalItems = std::make_shared<Items>(candidates.begin(), candidates.end());
    return made;
  }
  static std::vector<std::string> shown(const CompletionList& l) {
    std::vector<std::string> labels;
    for (const auto& entry : l.entries) labels.push_back(entry->label->get_text());
    return labels;
  }
};

TEST_F(CompletionListTest, CandidatesAreFilteredWithoutCaseAndOrderedByPrefixThenLength) {
  auto l = list(5, {"pos", "_posX", "xpos", "POSITION"});
  // No candidate starts with "Pos" in that exact case, so length alone decides: 3, 4, 5, 8. With
  // "pos" the name _posX moves ahead of the shorter xpos, while POSITION, a prefix only when case
  // is ignored, stays last.
  l->set_filter("Pos");
  EXPECT_EQ(*l->items, (Items{"pos", "xpos", "_posX", "POSITION"}));
  l->set_filter("pos");
  EXPECT_EQ(*l->items, (Items{"pos", "_posX", "xpos", "POSITION"}));
  l->set_filter(std::nullopt);
  EXPECT_EQ(*l->items, *l->originalItems);
}

TEST_F(CompletionListTest, LengthsCountUtf16UnitsAndCaseFoldsBeyondAscii) {
  // The expected first item stands later in the candidates wherever length decides, so an unsorted
  // result fails. Folding goes letter by letter: "ß" finds "Straße" but not the "SS" in "STRASSE",
  // and "É" does not match a plain "e".
  const struct {
    std::vector<std::string> candidates;
    const char* filter;
    Items expected;
  } cases[] = {
      {{"xab", "xé"}, "x", {"xé", "xab"}},                 // two units against three, both three bytes
      {{"xabc", "x😀"}, "x", {"x😀", "xabc"}},             // a pair is two units: three against four
      {{"eclair", "éclair"}, "ÉC", {"éclair"}},
      {{"eclair", "éclair", "ÉCLAT"}, "ÉC", {"ÉCLAT", "éclair"}},  // the exact prefix still first
      {{"Straße", "STRASSE"}, "ß", {"Straße"}},
      {{"ΣΟΦΊΑ", "σοφία", "sofia"}, "σοφ", {"σοφία", "ΣΟΦΊΑ"}},
  };
  for (const auto& c : cases) {
    auto l = list(5, c.candidates);
    l->set_filter(c.filter);
    EXPECT_EQ(*l->items, c.expected) << c.filter;
  }
}

TEST_F(CompletionListTest, UpAndDownScrollTheRowsWithoutWrapping) {
  auto l = list(3, {"a0", "a1", "a2", "a3", "a4"});
  l->set_filter("");
  l->set_visible(true);
  std::vector<std::optional<std::string>> changes;
  l->selectionChanged = [&](const std::optional<std::string>& s) { changes.push_back(s); };
  // Key 40 is Down. Three presses take the selection from 0 to 3, one past the three rows, so the
  // view moves by one and starts at 1.
  for (int i = 0; i < 3; i++) debug.game.keyDown(40);
  EXPECT_EQ(l->selectedIndex, 3);
  EXPECT_EQ(shown(*l), (std::vector<std::string>{"a1", "a2", "a3"}));
  debug.game.keyDown(40);
  EXPECT_EQ(shown(*l), (std::vector<std::string>{"a2", "a3", "a4"}));
  // The selection already reaches 4, the last index, with the press before the assertion above or
  // this one, and it must stop there instead of returning to 0.
  debug.game.keyDown(40);
  EXPECT_EQ(l->selectedIndex, 4);
  EXPECT_EQ(shown(*l), (std::vector<std::string>{"a2", "a3", "a4"}));
  EXPECT_EQ(changes.back(), "a4");
  // Setting the same items again puts selection and view back to the start, which the three
  // presses below rely on to reach 3.
  l->setItems(l->items);
  debug.game.keyDown(40);
  debug.game.keyDown(40);
  debug.game.keyDown(40);  // 3, showing 1 to 3
  // Key 38 is Up. Going from 3 to 0 passes the top of the view at 1, so the rows must scroll back
  // as well.
  debug.game.keyDown(38);
  debug.game.keyDown(38);
  debug.game.keyDown(38);
  EXPECT_EQ(l->selectedIndex, 0);
  EXPECT_EQ(shown(*l), (std::vector<std::string>{"a0", "a1", "a2"}));

  auto few = list(5, {"b0", "b1", "b2"});
  few->set_filter("");
  few->set_visible(true);
  // updateIndices only moves the indices; the rows change with updateEntries. With three items in
  // five rows the selection ends at 2 and the spare rows are blank.
  for (int i = 0; i < 3; i++) few->updateIndices(1);
  EXPECT_EQ(few->selectedIndex, 2);
  few->updateEntries();
  EXPECT_EQ(shown(*few), (std::vector<std::string>{"b0", "b1", "b2", "", ""}));
}

TEST_F(CompletionListTest, EnterCompletesAndClosesEscapeOnlyCloses) {
  auto l = list(3, {"alpha", "beta"});
  l->set_filter("a");
  l->set_visible(true);
  std::optional<std::string> done;
  int closes = 0;
  l->completed = [&](const std::optional<std::string>& s) { done = s; };
  l->closed = [&] { closes++; };
  debug.game.keyDown(13);
  EXPECT_EQ(done, "alpha");
  EXPECT_FALSE(l->get_visible());
  EXPECT_EQ(l->get_filter(), std::nullopt);
  // Escape must work without a completed callback. The count of 2 below is one close from Enter
  // and one from Escape.
  l->completed = nullptr;
  l->set_visible(true);
  debug.game.keyDown(27);
  EXPECT_EQ(closes, 2);
}

TEST_F(CompletionListTest, NoCandidatesWithAStringFilterCloseTheListWithoutEndlessRecursion) {
  auto l = list(3, {});
  int closes = 0;
  l->closed = [&] { closes++; };
  l->set_visible(true);
  l->set_filter("x");
  EXPECT_FALSE(l->get_visible());
  // Closing resets the filter, which would filter again and find nothing again; a second close on
  // a hidden list has to end too.
  l->close();
  EXPECT_FALSE(l->get_visible());
  EXPECT_EQ(l->get_filter(), std::nullopt);
  ASSERT_TRUE(l->items);
  EXPECT_TRUE(l->items->empty());
  // A lower bound, because nested closes may report more than once.
  EXPECT_GE(closes, 2);
}

TEST_F(CompletionListTest, LongLabelsAreCutAt150PixelsAndTheHandleShowsTheView) {
  std::vector<std::string> many;
  for (int i = 0; i < 40; i++) many.push_back("item" + std::to_string(i));
  auto l = list(10, many);
  l->set_filter("");
  // The handle takes the visible share of a 200 pixel track: 10 rows of 40 items give 50. Its
  // position follows the same scale, so a view from item 30 puts it at 30 / 40 * 200 = 150.
  EXPECT_EQ(l->scrollBar->handle->get_height(), 50);
  l->lowerVisibleIndex = 30;
  l->updateEntries();
  EXPECT_EQ(l->scrollBar->handle->get_y(), 150);
  l->setItems(std::make_shared<Items>(Items{"a", "b"}));
  // Two items fit in ten rows, so the handle fills the track and grows no further.
  EXPECT_EQ(l->scrollBar->handle->get_height(), 200);

  auto& label = *l->entries[0]->label;
  l->entries[0]->setItem(std::string(60, 'W'));
  EXPECT_EQ(label.get_width(), 150);
  l->entries[0]->setItem("i");
  EXPECT_EQ(label.get_width(), 150);
}

} // namespace
