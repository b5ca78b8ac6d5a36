/*
 * Checks that the engine's signals exist, start without handlers and are separate objects, and
 * that repeated static initialisation keeps the same set. Labelled handlers append to a trace when
 * their signal is dispatched, so the resulting text shows which signal reached which handler.
 */
#include <gtest/gtest.h>

#include <string>

#include "corvexa/CvxG.h"
#include "corvexa/system/frontEnds/SignalFrontEnd.h"
#include "runtime/Make.h"

namespace {

using corvexa::system::frontEnds::SignalFrontEnd;

TEST(SignalFrontEnd, MakesFourteenSeparateEmptySignals) {
  auto signals = runtime::make<SignalFrontEnd>();
  std::string trace;
  // The order here fixes the dispatch order and so the expected trace. The two signals that carry
  // arguments are checked separately below.
  const std::vector<std::pair<const char*, SignalFrontEnd::Signal0>> plain = {
      {"preStateSwitch", signals->preStateSwitch}, {"postStateSwitch", signals->postStateSwitch},
      {"preGameReset", signals->preGameReset},     {"postGameReset", signals->postGameReset},
      {"preGameStart", signals->preGameStart},     {"postGameStart", signals->postGameStart},
      {"preUpdate", signals->preUpdate},           {"postUpdate", signals->postUpdate},
      {"preDraw", signals->preDraw},               {"postDraw", signals->postDraw},
      {"focusGained", signals->focusGained},       {"focusLost", signals->focusLost},
  };
  for (const auto& [name, signal] : plain) {
    ASSERT_TRUE(signal) << name;
    EXPECT_TRUE(signal->handlers->empty()) << name;
    std::string label = name;
    // The label is captured by value because the handler runs after this loop has ended.
    signal->add([&trace, label] { trace += label + ";"; });
  }
  // Dispatching starts once all handlers are attached; two names sharing one signal would repeat
  // labels in the trace.
  for (const auto& [name, signal] : plain) signal->dispatch();
  EXPECT_EQ(trace,
            "preStateSwitch;postStateSwitch;preGameReset;postGameReset;preGameStart;postGameStart;preUpdate;"
            "postUpdate;preDraw;postDraw;focusGained;focusLost;");
  ASSERT_TRUE(signals->preStateCreate);
  int created = 0;
  // Adds 10 for a state and 1 for null, so a total of 1 means exactly one call, with null passed
  // through.
  signals->preStateCreate->add([&](std::shared_ptr<corvexa::CvxState> state) { created += state ? 10 : 1; });
  signals->preStateCreate->dispatch(nullptr);
  EXPECT_EQ(created, 1);
  std::string size;
  signals->gameResized->add([&](int32_t w, int32_t h) { size = std::to_string(w) + "," + std::to_string(h); });
  signals->gameResized->dispatch(960, 540);
  EXPECT_EQ(size, "960,540");  // width first
}

TEST(CvxG, StaticInitialisationMakesTheSignalsOnceForTheWholeRun) {
  corvexa::CvxG::initStatics();
  auto signals = corvexa::CvxG::signals;
  ASSERT_TRUE(signals);
  // The second call must keep the object, or handlers already attached to it would no longer be
  // reached through CvxG.
  corvexa::CvxG::initStatics();
  EXPECT_EQ(corvexa::CvxG::signals, signals);
}

} // namespace
