// Preloaded into a program that draws through SDL's renderer (LD_PRELOAD), by
// bench/sprite-bench-60.sh for SDL's testsprite2, whose software renderer ignores --vsync: after
// each SDL_RenderPresent it sleeps until the next frame is due at OZMIRA_FRAME_CAP frames per
// second (default 60), the way a frame limiter does. Frame n is due at start + n / rate; a frame
// more than a period late starts the schedule again from now.
#include <dlfcn.h>
#include <time.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;

namespace {

int64_t nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t periodNs() {
  const char* cap = std::getenv("OZMIRA_FRAME_CAP");
  const double rate = cap ? std::atof(cap) : 60;
  return int64_t(1e9 / (rate > 0 ? rate : 60));
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto present = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static const int64_t period = periodNs();
  static int64_t start = 0, frame = 0;
  present(renderer);
  const int64_t now = nowNs();
  if (start == 0 || now - (start + frame * period) > period) {
    start = now;
    frame = 0;
  }
  frame++;
  const int64_t due = start + frame * period;
  const timespec wake{time_t(due / 1000000000), long(due % 1000000000)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
}
