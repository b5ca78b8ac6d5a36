// The window finder reads a title as a window manager does, from windows the test names itself.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/X11Window.h"

namespace {

// One property as it is written to the server: the bytes go out unchanged, and the type alone
// tells a reader how to decode them.
struct NameProperty {
  const char* name;  // _NET_WM_NAME or WM_NAME
  const char* type;  // UTF8_STRING, STRING (Latin-1), ...
  std::string bytes;
};

// `foundAs` is the title in UTF-8 that must find the window; `notFoundAs`, where given, is one
// that must not, such as the undecoded Latin-1 bytes or the older name.
struct NamingCase {
  const char* what;
  std::vector<NameProperty> properties;
  std::string foundAs;
  std::optional<std::string> notFoundAs;
};

TEST(X11WindowTest, FindsAWindowByTheNameAWindowManagerReads) {
  const e2e::X11Window screen;  // holds the display's shared connection while ours comes and goes
  if (!screen.connected()) GTEST_SKIP() << "no X display";
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_TRUE(display);
  const NamingCase cases[] = {
      {"_NET_WM_NAME only", {{"_NET_WM_NAME", "UTF8_STRING", "finder: Fehler \u2013 \u00c4rger"}},
       "finder: Fehler \u2013 \u00c4rger", std::nullopt},
      {"WM_NAME only, as UTF8_STRING", {{"WM_NAME", "UTF8_STRING", "finder: \u2713 Error"}}, "finder: \u2713 Error",
       std::nullopt},
      {"WM_NAME only, as a Latin-1 STRING", {{"WM_NAME", "STRING", "finder: caf\xe9"}}, "finder: caf\u00e9",
       "finder: caf\xe9"},
      {"_NET_WM_NAME before WM_NAME",
       {{"_NET_WM_NAME", "UTF8_STRING", "finder: new name"}, {"WM_NAME", "STRING", "finder: old name"}},
       "finder: new name", "finder: old name"},
  };
  for (const NamingCase& c : cases) {
    SCOPED_TRACE(c.what);
    Display* d = display.get();
    const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 16, 16, 0, 0, 0);
    for (const NameProperty& p : c.properties)
      XChangeProperty(d, window, XInternAtom(d, p.name, False), XInternAtom(d, p.type, False), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(p.bytes.data()), static_cast<int>(p.bytes.size()));
    // The window is made on one connection and looked for on another, so the requests must have
    // reached the server before the search.
    XSync(d, False);
    // The window is never mapped and names no process, hence pid 0 and the search among unmapped
    // windows too.
    EXPECT_EQ(screen.find(c.foundAs, 0, true), window);
    if (c.notFoundAs) {
      EXPECT_FALSE(screen.find(*c.notFoundAs, 0, true));
    }
    // Gone before the next case, so a search there cannot meet this case's names.
    XDestroyWindow(d, window);
    XSync(d, False);
  }
}

} // namespace
