#pragma once
// Process-wide SDL services that need no window: the executable's folder
// and opening a web page (the error box is ErrorBox.h). Nothing here exposes an SDL type.
#include <functional>
#include <optional>
#include <string>

namespace backend::sdl {

// The executable's folder with a trailing separator; "./" when SDL cannot tell.
std::string basePath();
// The per-user folder for the company's application, made when missing, with a
// trailing separator; nothing when the system has none.
std::optional<std::string> prefPath(const std::string& company, const std::string& application,
                                    std::string* why = nullptr);  // SDL's reason when nothing
// How the desktop's opener ended: "" when it took the address, else why not.
using OpenerEnded = std::function<void(const std::string& failure)>;
// Asks the desktop to open a URL (never through a shell); false and why when no opener starts.
// The opener runs on: `ended` hears how it ended, from a thread of its own.
bool openUrl(const std::string& url, std::string* reason, OpenerEnded ended = {});

// Reference-counted SDL video and event start-up; false and why on failure.
bool acquireVideo(std::string* reason);
void releaseVideo();
// Ends SDL altogether once no subsystem is held any more.
void quitAll();

} // namespace backend::sdl
