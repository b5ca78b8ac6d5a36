#include "backend/sdl/SdlEvents.h"

#include <SDL.h>

namespace backend::sdl {

namespace {
Event translate(const SDL_Event& raw) {
  Event event;
  if (raw.type == SDL_QUIT) {
    event.kind = Event::Kind::Quit;
    return event;
  }
  if (raw.type != SDL_WINDOWEVENT) return event;
  event.windowId = raw.window.windowID;
  switch (raw.window.event) {
  case SDL_WINDOWEVENT_FOCUS_GAINED: event.kind = Event::Kind::FocusGained; break;
  case SDL_WINDOWEVENT_FOCUS_LOST: event.kind = Event::Kind::FocusLost; break;
  case SDL_WINDOWEVENT_SIZE_CHANGED:
    event.kind = Event::Kind::SizeChanged;
    event.width = raw.window.data1;
    event.height = raw.window.data2;
    break;
  case SDL_WINDOWEVENT_CLOSE: event.kind = Event::Kind::Close; break;
  case SDL_WINDOWEVENT_LEAVE: event.kind = Event::Kind::Leave; break;
  default: break;
  }
  return event;
}
} // namespace

void pumpEvents() {
  if (SDL_WasInit(SDL_INIT_EVENTS)) SDL_PumpEvents();
}

bool pollEvent(Event& event) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
  SDL_Event raw;
  // SDL_PollEvent would pump the window system once per event.
  if (SDL_PeepEvents(&raw, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
  event = translate(raw);
  return true;
}

void waitEvent(int32_t timeoutMs) {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Delay(static_cast<Uint32>(timeoutMs > 0 ? timeoutMs : 0));
    return;
  }
  SDL_WaitEventTimeout(nullptr, timeoutMs);
}

} // namespace backend::sdl
