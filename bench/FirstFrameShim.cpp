// Preloaded into a program (LD_PRELOAD) by bench/startup-bench.sh: at the first frame the program
// presents through SDL, prints the milliseconds since OZMIRA_LAUNCH_NS (the launcher's wall clock
// in nanoseconds) and ends the process.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

[[noreturn]] void reportAndEnd(const char* how) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* launch = std::getenv("OZMIRA_LAUNCH_NS");
  double ms = launch ? (double(now.tv_sec) * 1e9 + double(now.tv_nsec) - std::atof(launch)) / 1e6 : -1;
  std::fprintf(stderr, "first frame (%s) at %.1f ms\n", how, ms);
  std::fflush(stderr);
  _exit(0);
}

template <class Fn>
Fn next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow")(window);
  reportAndEnd("opengl");
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
  next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
  reportAndEnd("software");
}
