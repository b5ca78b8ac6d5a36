#pragma once
// SDL's own way to open a web page, for the systems where the game does not start the desktop's
// opener itself (kiln/system/desktop/DesktopOpener.h does on Linux).
#include <string>

namespace backend::sdl {

#if !defined(__unix__) || defined(__ANDROID__)
// Hands the URL to the system; false and SDL's reason when it refuses.
bool openUrl(const std::string& url, std::string* reason);
#endif

} // namespace backend::sdl
