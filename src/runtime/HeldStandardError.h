#pragma once
// Other libraries write lines of their own straight to standard error: libdecor at every Wayland
// start, libpulse where HOME cannot be written. While a HeldStandardError lives, descriptor 2 goes
// to a file of its own and those lines are kept for its holder to judge; runtime::warn still
// reaches the real standard error, from any thread.
//
// What is held is never lost with the process: a fatal signal meanwhile (SIGSEGV, SIGBUS, SIGILL,
// SIGFPE, SIGABRT) first copies it to the real standard error, which then takes descriptor 2 back,
// and the process ends as it would have (the handler it had before runs, or the signal's default
// action). A child forked meanwhile starts with the real standard error as its own. Where the
// player asked a library for its own output (libraryOutputAskedFor), nothing is held at all.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class HeldStandardError {
public:
  HeldStandardError();   // a hold inside another one keeps nothing: the outer one has the lines
  ~HeldStandardError();  // gives standard error back, if release() did not
  HeldStandardError(const HeldStandardError&) = delete;
  HeldStandardError& operator=(const HeldStandardError&) = delete;

  // Gives standard error back; the lines written meanwhile, without their newlines.
  std::vector<std::string> release();

private:
  bool holding_ = true;
};

// Writes the text and a newline to standard error, the real one while a hold is in place.
void writeStandardErrorLine(std::string_view text);

// The environment variables with which a player asks a library for lines of its own on standard
// error: libwayland's WAYLAND_DEBUG, SDL's SDL_EVENT_LOGGING and SDL_AUDIO_ALSA_DEBUG, libpulse's
// PULSE_LOG, libxkbcommon's XKB_LOG_LEVEL.
inline constexpr const char* kLibraryOutputVariables[] = {"WAYLAND_DEBUG", "SDL_EVENT_LOGGING", "SDL_AUDIO_ALSA_DEBUG",
                                                          "PULSE_LOG", "XKB_LOG_LEVEL"};
// Whether one of them is set to anything but "" or "0"; variable gives a variable's value, null
// when unset.
bool libraryOutputAskedFor(const std::function<const char*(const char*)>& variable);

} // namespace runtime
