#pragma once
// Process-wide SDL services that need no window: the executable's folder,
// the error box and opening a web page. Nothing here exposes an SDL type.
#include <optional>
#include <string>

namespace backend::sdl {

// The executable's folder with a trailing separator; "./" when SDL cannot tell.
std::string basePath();
// The per-user folder for the company's application, made when missing, with a
// trailing separator; nothing when the system has none.
std::optional<std::string> prefPath(const std::string& company, const std::string& application,
                                    std::string* why = nullptr);  // SDL's reason when nothing
// A modal error box over the given native window (may be null); false when no box could be shown.
bool showErrorBox(const std::string& title, const std::string& message, void* nativeWindow);
// Asks the desktop to open a URL (never through a shell); false and why on failure.
bool openUrl(const std::string& url, std::string* reason);

// Reference-counted SDL video and event start-up; false and why on failure.
bool acquireVideo(std::string* reason);
void releaseVideo();
// Ends SDL altogether once no subsystem is held any more.
void quitAll();

} // namespace backend::sdl
