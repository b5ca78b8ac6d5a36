/*
 * Runs short lists of events through a KeyboardHolder and compares what comes out. Each event goes
 * to follow(), which may change it in place and may return one more event to go before it; both
 * are written as short text, so a whole run compares as a list of strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/KeyboardHolder.h"

namespace {

using input::Event;
using Kind = Event::Kind;

Event event(Kind kind, uint32_t window) {
  Event out;
  out.kind = kind;
  out.windowId = window;
  return out;
}

// Kinds outside these four share the word "other", so the mouse case shows that its window stays
// 0, not which kind it was.
std::string nameOf(const Event& e) {
  const std::string window = " " + std::to_string(e.windowId);
  switch (e.kind) {
  case Kind::FocusGained: return "focus" + window;
  case Kind::FocusLost: return "lost" + window;
  case Kind::KeyDown: return "down" + window;
  case Kind::KeyUp: return "up" + window;
  default: return "other" + window;
  }
}

// What the holder makes of a run of events: each as "kind window", one it put before marked "+".
std::vector<std::string> followed(std::vector<Event> events) {
  // A new holder for each run, so no focus carries over from one case to the next.
  input::KeyboardHolder holder;
  std::vector<std::string> out;
  // By reference, because follow() writes to the event; the list is this function's own copy, so
  // the case table stays as written.
  for (Event& e : events) {
    // follow() must run before e is named: after focus on 3 and its loss, a KeyDown for 0 gives
    // "+focus 3" and then reads "down 3", not "down 0".
    if (const std::optional<Event> first = holder.follow(e)) out.push_back("+" + nameOf(*first));
    out.push_back(nameOf(e));
  }
  return out;
}

TEST(KeyboardHolder, KeysNamingNoWindowGoToTheWindowThatGainedTheFocusLast) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<std::string> delivered;
  };
  const Case cases[] = {
      {"no window has had the focus: nothing to give them to",
       {event(Kind::KeyDown, 0), event(Kind::KeyUp, 0)},
       {"down 0", "up 0"}},
      {"the focus moved to the title bar: it comes back with the first key only",
       {event(Kind::FocusGained, 3), event(Kind::FocusLost, 3), event(Kind::KeyDown, 0), event(Kind::KeyUp, 0),
        event(Kind::KeyDown, 0)},
       {"focus 3", "lost 3", "+focus 3", "down 3", "up 3", "down 3"}},
      {"still focused (the keyboard never left): the keys only",
       {event(Kind::FocusGained, 3), event(Kind::KeyDown, 0)},
       {"focus 3", "down 3"}},
      {"a key naming its window changes nothing",
       {event(Kind::FocusGained, 3), event(Kind::FocusLost, 3), event(Kind::KeyDown, 3), event(Kind::KeyDown, 0)},
       {"focus 3", "lost 3", "down 3", "+focus 3", "down 3"}},
      {"another window took the focus after: its title bar holds the keys",
       {event(Kind::FocusGained, 3), event(Kind::FocusLost, 3), event(Kind::FocusGained, 5), event(Kind::FocusLost, 5),
        event(Kind::KeyDown, 0)},
       {"focus 3", "lost 3", "focus 5", "lost 5", "+focus 5", "down 5"}},
      {"a window that was not the holder losing the focus leaves the holder focused",
       {event(Kind::FocusGained, 5), event(Kind::FocusLost, 3), event(Kind::KeyDown, 0)},
       {"focus 5", "lost 3", "down 5"}},
      {"other events pass as they are",
       {event(Kind::FocusGained, 3), event(Kind::FocusLost, 3), event(Kind::MouseDown, 0), event(Kind::KeyUp, 0)},
       {"focus 3", "lost 3", "other 0", "+focus 3", "up 3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(followed(c.events), c.delivered) << c.what;
}

} // namespace
