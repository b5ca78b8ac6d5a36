#pragma once
// Process-wide SDL services that need no window: the executable's folder and the per-user
// folder (SdlOpener.h opens web pages where SDL does). Nothing here exposes an SDL type.
#include <optional>
#include <string>
#include <vector>

#include "render/SurfacePresenter.h"

namespace backend::sdl {

// The executable's folder with a trailing separator; "./" when SDL cannot tell.
std::string basePath();
// The per-user folder for the company's application, made when missing, with a
// trailing separator; nothing when the system has none.
std::optional<std::string> prefPath(const std::string& company, const std::string& application,
                                    std::string* why = nullptr);  // SDL's reason when nothing

// Reference-counted SDL video and event start-up; false and why on failure. While it is held, a
// software window on Wayland shows its frames through what `presentOnWayland` makes (nothing:
// SDL's way), every window alike. `talk`: what the display libraries wrote meanwhile
// (startVideo), for the caller to pass on what matters of it.
bool acquireVideo(render::WaylandPresenterMaker presentOnWayland, std::string* reason,
                  std::vector<std::string>* talk = nullptr);
void releaseVideo();
// What the video was acquired with; nothing while it is not held.
render::WaylandPresenterMaker waylandPresenterMaker();
// Ends SDL altogether once no subsystem is held any more.
void quitAll();

} // namespace backend::sdl
