#pragma once
// Opening a web page in the desktop's browser. On Linux the game starts xdg-open itself, hears how
// it ended from the frame loop and makes no thread for it. All of it runs on one thread, the
// frame loop's. Nothing here exposes an SDL type.
#include <cstddef>
#include <functional>
#include <string>

namespace backend::sdl {

// How the desktop's opener ended: "" when it took the address, else what is known of its end
// ("xdg-open exited with status 3"): not whether the page showed.
using OpenerEnded = std::function<void(const std::string& end)>;
// Asks the desktop to open a URL (never through a shell); false and why when no opener starts.
// The opener runs on, its output dropped; `ended` hears of its end from reapOpeners.
bool openUrl(const std::string& url, std::string* reason, OpenerEnded ended = {});
// Tells of the openers that have ended, never waiting for one; answers how many still run.
size_t reapOpeners();
// At exit: asks the openers still running to end, without waiting; what they started (a browser)
// stays, and nobody hears of their end.
void endOpeners();

} // namespace backend::sdl
