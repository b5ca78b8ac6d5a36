/*
 * Checks how noTitleBarNotice turns the lines held from a start into one notice or none. A table
 * pairs held lines with the expected optional text, built from the three strings below, and one
 * loop compares them. The line saying no plugins were found decides; plugin failures before it
 * only supply the reasons in brackets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backend/wayland/TitleBarNotice.h"

namespace {

using backend::wayland::noTitleBarNotice;

const std::string kNoPlugins = "No plugins found, falling back on no decorations";
// Follows the bracketed reasons, or the sentence itself when there are none, as with the empty
// folder.
const std::string kInstall = "; install libdecor-0-plugin-1-cairo";
const std::string kNoTitleBar = "the window has no title bar or close button: libdecor found no plugin to draw them";

// What libdecor writes at a Wayland start, as the start holds it: only its giving up on plugins
// makes a line, which names its reasons and leaves out whatever else was written meanwhile.
TEST(TitleBarNotice, OnlyLibdecorsGivingUpSaysTheWindowHasNoTitleBar) {
  struct Case {
    const char* what;
    std::vector<std::string> held;
    // nullopt means no line at all: a failed plugin alone gives it, since another may have loaded.
    std::optional<std::string> notice;
  };
  const Case cases[] = {
      {"nothing held: a plugin loaded, or the compositor draws the title bar", {}, std::nullopt},
      {"other libraries' lines", {"MESA: warning: something", "Failed to connect to the bus"}, std::nullopt},
      {"a plugin failed but another loaded", {"Failed to load plugin 'libdecor-gtk.so': failed to init"}, std::nullopt},
      {"no plugin folder",
       {"Couldn't open plugin directory: /usr/lib/x86_64-linux-gnu/libdecor/plugins-1", kNoPlugins},
       kNoTitleBar + " (Couldn't open plugin directory: /usr/lib/x86_64-linux-gnu/libdecor/plugins-1)" + kInstall},
      {"two reasons among other lines",
       {"Failed to load plugin 'a.so': no plugin description symbol", "MESA: warning: something",
        "Plugin 'b.so' found, but it's incompatible (expected API version 1, but got 2)", kNoPlugins},
       kNoTitleBar +
           " (Failed to load plugin 'a.so': no plugin description symbol; Plugin 'b.so' found, but it's incompatible "
           "(expected API version 1, but got 2))" + kInstall},
      {"an empty plugin folder", {kNoPlugins}, kNoTitleBar + kInstall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compares optionals, so a missing notice fails as much as an unexpected one.
    EXPECT_EQ(noTitleBarNotice(c.held), c.notice);
  }
}

} // namespace
