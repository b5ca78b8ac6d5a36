#include <gtest/gtest.h>

#include <string>

#include "corvexa/input/CvxInput.h"
#include "runtime/Make.h"

namespace {

using corvexa::input::CvxInput;

// Runs events between updates: 'p' press, 'r' release, 'u' an update step,
// after which the state it leaves is recorded (J pressed, P, j released, R).
std::string statesSeen(const std::string& events) {
  auto input = runtime::make<CvxInput>(65);
  std::string seen;
  for (char c : events) {
    if (c == 'p') input->press();
    if (c == 'r') input->release();
    if (c != 'u') continue;
    input->update();
    switch (input->current) {
    case CvxInput::JUST_PRESSED: seen += 'J'; break;
    case CvxInput::PRESSED: seen += 'P'; break;
    case CvxInput::JUST_RELEASED: seen += 'j'; break;
    default: seen += 'R'; break;
    }
  }
  return seen;
}

TEST(CvxInput, EventsBetweenStepsAreSeenForExactlyOneStep) {
  struct Case {
    const char* events;
    const char* seen;
  };
  const Case cases[] = {
      {"uu", "RR"},
      {"puuu", "JPP"},                // held: just pressed for one step
      {"puurruu", "JPRR"},            // a second release in the same gap settles it at once
      {"ppuu", "PP"},                 // a repeat in the same gap is no new press
      {"pupuu", "JPP"},               // repeats while held
      {"ruu", "RR"},                  // releasing what is up changes nothing
      {"pruuu", "JjR"},               // a tap between two steps: pressed, then released
      {"pruprruuu", "JJjR"},          // a second tap before the first release was seen
      {"prpuuu", "JPP"},              // tapped and held again in one gap: one press, still down
      {"prupuuu", "JJPP"},            // a tap, then a new hold before the release was seen
      {"puruu", "JjR"},
  };
  for (const Case& c : cases) EXPECT_EQ(statesSeen(c.events), c.seen) << c.events;
}

TEST(CvxInput, TransitionsFromSetPairs) {
  struct Case {
    int32_t last, current;
    char op;
    int32_t lastAfter, currentAfter;
  };
  constexpr int32_t JR = CvxInput::JUST_RELEASED, R = CvxInput::RELEASED, P = CvxInput::PRESSED,
                    JP = CvxInput::JUST_PRESSED;
  const Case cases[] = {
      {P, R, 'p', R, JP},   {P, R, 'r', R, R},    {P, R, 'u', R, R},      {R, JP, 'p', JP, P},
      {R, JP, 'r', JP, JR}, {R, JP, 'u', JP, JP}, {JP, JP, 'u', P, P},    {R, P, 'p', P, P},
      {R, P, 'r', P, JR},   {R, P, 'u', P, P},    {R, JR, 'p', JR, JP},   {P, JR, 'r', JR, R},
      {P, JR, 'u', JR, JR}, {JR, JR, 'u', R, R},  {JR, JR, 'p', JR, JP},
  };
  for (const Case& c : cases) {
    auto input = runtime::make<CvxInput>(1);
    input->last = c.last;
    input->current = c.current;
    if (c.op == 'p') input->press();
    if (c.op == 'r') input->release();
    if (c.op == 'u') input->update();
    EXPECT_EQ(input->last, c.lastAfter) << c.last << "," << c.current << " " << c.op;
    EXPECT_EQ(input->current, c.currentAfter) << c.last << "," << c.current << " " << c.op;
  }
}

TEST(CvxInput, ResetOfAHeldOrTappedInputReleasesAtOnce) {
  auto held = runtime::make<CvxInput>(1);
  held->press();
  held->update();
  held->update();
  held->reset();
  EXPECT_EQ(held->current, CvxInput::RELEASED);
  EXPECT_EQ(held->last, CvxInput::RELEASED);
  auto tapped = runtime::make<CvxInput>(1);
  tapped->press();
  tapped->release();
  tapped->reset();
  tapped->update();
  EXPECT_EQ(tapped->current, CvxInput::RELEASED);  // nothing of the tap is left pending
}

TEST(CvxInput, HasStateCountsTheJustStatesAsTheirPlainOnes) {
  auto input = runtime::make<CvxInput>(1);
  const int32_t asked[] = {-1, 0, 1, 2, 5, -2, 3};
  const struct {
    int32_t current;
    bool answers[7];
  } rows[] = {
      {CvxInput::JUST_RELEASED, {true, true, false, false, false, false, false}},
      {CvxInput::RELEASED, {false, true, false, false, false, false, false}},
      {CvxInput::PRESSED, {false, false, true, false, false, false, false}},
      {CvxInput::JUST_PRESSED, {false, false, true, true, false, false, false}},
  };
  for (const auto& row : rows) {
    input->current = row.current;
    for (int i = 0; i < 7; i++) EXPECT_EQ(input->hasState(asked[i]), row.answers[i]) << row.current << " " << asked[i];
  }
}

} // namespace
