#pragma once
// What the end-to-end cases of the fatal error's box share: the game put in folders a player's
// might be (a path of 290 characters, one of about 1 500, a folder named in Greek, Cyrillic,
// Hebrew, Arabic and Chinese) with a picture it cannot start without taken out, and the check of
// the box a display shows for it, on its pixels: the box lies on the screen, and is pixel for pixel
// the picture the box draws for the message the game wrote (its buttons aside, which the pointer
// may light, and where a compositor drew its pointer), not the one drawn with a replacement glyph
// for every letter of the folder's name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include "e2e/GameProcess.h"
#include "e2e/X11Window.h"

namespace e2e {

struct BoxCase {
  std::string what;
  std::string tag;  // a word for the case, in its picture's file name
  std::filesystem::path program;  // the game's copy in the case's folder
  std::string name;               // the folder's name in a language of its own; empty for the long paths
};

// The cases, their games copied below `storage`.
std::vector<BoxCase> boxCases(const std::filesystem::path& storage);

// The box's place within a picture of the screen (right and bottom past its last pixel).
struct BoxPlace {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Where a picture of a compositor's output shows the box: its title bar, and its face below.
std::optional<BoxPlace> boxOn(const Picture& output);

// Empty when the box at `place` in `screen` (a screen of screenWidth x screenHeight; only what of
// the box it shows is compared) is the one the game draws for the fatal message in `errors`;
// else what differs. The picture is saved in GameProcess::pictureFolder() as
// "<display>-error-box-<tag>.png".
std::string boxDiffers(const BoxCase& box, const Picture& screen, const BoxPlace& place, int32_t screenWidth,
                       int32_t screenHeight, const std::string& errors, const std::string& display);

// Where the box drawn at width x height for the fatal message in `errors` has its "OK" button and
// its close button (window pixels); nothing where the game wrote no fatal line.
struct BoxButtons {
  BoxPlace ok, close;
};
std::optional<BoxButtons> boxButtons(const std::string& errors, int32_t width, int32_t height);

// Looks at a compositor's output while the game runs until a check holds; the last look either way.
using LookAtOutput = std::function<std::optional<Picture>(GameProcess& game, const std::function<bool(const Picture&)>& check)>;
// Each case's game, started with `environment`, shows its box on the output (of outputWidth x
// outputHeight) as boxDiffers checks; `answer` then answers it, given the output and where the
// box is, and the game ends with 255.
void checkEachBoxOnTheOutput(const std::filesystem::path& storage, const std::vector<std::string>& environment,
                             const LookAtOutput& look, int32_t outputWidth, int32_t outputHeight,
                             const std::string& display,
                             const std::function<void(const Picture& output, const BoxPlace& box)>& answer);

} // namespace e2e
