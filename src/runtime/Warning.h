#pragma once
// The one voice for bad input that degrades to a default: a single line,
// "area: text", on standard error unless a test has put a recorder in place.
#include <functional>
#include <string>
#include <string_view>

namespace runtime {

// Where a warning comes from, by package; the line names the package.
enum class WarningArea {
  Corvexa,      // "corvexa": the engine's own settings, images and numbers
  CorvexaText,  // "corvexa.text": texts and typing
  CorvexaSound, // "corvexa.sound": the sound front end and the splash jingle
  Kiln,         // "kiln": window, command line, assets, game controllers
  KilnText,     // "kiln.text": font files
  Lumo,         // "lumo": the application's renderer, opening web pages
  LumoMedia,    // "lumo.media": sounds and the audio device
  LumoText,     // "lumo.text": fonts for text fields
  LumoNet,      // "lumo.net": saved data
  Gl,           // "gl": the OpenGL renderer
};

std::string_view warningAreaName(WarningArea area);

using WarningSink = std::function<void(std::string_view area, std::string_view text)>;

void warn(WarningArea area, std::string_view text);

// The text as warn writes it: control characters, direction controls and bytes that are no
// UTF-8 as escapes, the marks around carried pieces (CarriedText.h) left out.
std::string oneLine(std::string_view text);

// Replaces where warnings go (an empty sink restores standard error) and
// answers the sink that was in place. The sink gets the area's name.
WarningSink setWarningSink(WarningSink sink);

} // namespace runtime
