#pragma once
// Opening a web page in the desktop's browser. On Linux the game starts xdg-open itself, hears how
// it ended from the frame loop and makes no thread for it; elsewhere SDL hands the address over.
// All of it runs on one thread, the frame loop's.
#include <cstddef>
#include <functional>
#include <string>

namespace kiln::system::desktop {

// How the desktop's opener ended: "" when it took the address, else what is known of its end
// ("xdg-open exited with status 3"): not whether the page showed.
using OpenerEnded = std::function<void(const std::string& end)>;
// Asks the desktop to open a URL (never through a shell); false and why when no opener starts.
// The opener runs on, its output dropped; `ended` hears of its end from reapOpeners. One still
// running when the game ends is left to finish: the page is the player's, not the game's.
bool openUrl(const std::string& url, std::string* reason, OpenerEnded ended = {});
// Tells of the openers that have ended, never waiting for one; answers how many still run.
size_t reapOpeners();

} // namespace kiln::system::desktop
