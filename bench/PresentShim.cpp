// Preloaded (LD_PRELOAD) into every program the bench scripts measure, ours and SDL's testsprite2
// alike, so that both are counted the same way from outside. Every present through SDL
// (SDL_GL_SwapWindow, SDL_UpdateWindowSurface[Rects], SDL_RenderPresent) is counted with its time;
// until one holds a picture, each frame is read just before it goes out (glReadPixels, the window
// surface, SDL_RenderReadPixels) and searched for a pixel that is not black. Internal calls of
// SDL's renderer to its own swap or surface update are not seen, so nothing is counted twice.
//
// Set through the environment:
//   PRESENTS_EXEC_NS       the launcher's wall clock (CLOCK_REALTIME, ns) at exec; times count
//                          from it (without it, from the shim's load)
//   PRESENTS_REPORT        file the report goes to (default: standard error)
//   PRESENTS_GAP_SECONDS   the longest gap between presents is taken over this many seconds from
//                          exec (default 5)
//   PRESENTS_WARM_SECONDS  presents per second (and the longest gap among them) are counted from
//                          this long after the first present (default 1)
//   PRESENTS_RATE_SECONDS  when given, the shim reports and ends the process at the first present
//                          this long after the rate's window opened: a present is counted only
//                          once it has gone out, so no frame that never reached the window is
//                          counted
//   PRESENTS_CAP_FPS       holds presents to this rate, the way a frame limiter does (SDL's
//                          software renderer ignores --vsync)
//   PRESENTS_SHEETS        N: a program drawing through SDL's renderer gets N textures for each it
//                          makes from a surface and draws from them in turn, the same turn for the
//                          same draw of every frame (testsprite2 has one sheet of its own)
//   PRESENTS_SHEETS_GROUPED  1: the N textures are drawn in N runs instead, draw i of a frame of
//                          n draws from texture i * N / n (n counted in the frame before), so a
//                          frame switches texture N times rather than at every draw
// The report, one "name value" a line: presents, first_present_ms, first_picture_ms,
// first_picture_present (its number, from 1), longest_gap_ms, longest_gap_end_ms, rate_fps,
// rate_presents, rate_seconds, rate_longest_gap_ms, rss_mb and peak_rss_mb; "-" where there is nothing to give;
// and slow_gaps: every gap over 50 ms in the gap's seconds, as length@end in ms from exec, comma-separated.
#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "ProcessClock.h"

namespace {

template <class Fn>
Fn real(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) {
    std::fprintf(stderr, "present shim: no %s after the shim\n", name);
    _exit(3);
  }
  return reinterpret_cast<Fn>(symbol);
}

double wallMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double setting(const char* name, double otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::atof(value) : otherwise;
}

struct Settings {
  double execMs;
  double gapMs = setting("PRESENTS_GAP_SECONDS", 5) * 1e3;
  double warmMs = setting("PRESENTS_WARM_SECONDS", 1) * 1e3;
  double rateMs = setting("PRESENTS_RATE_SECONDS", 0) * 1e3;
  double capFps = setting("PRESENTS_CAP_FPS", 0);
  int sheets = int(setting("PRESENTS_SHEETS", 1));
  bool sheetsGrouped = setting("PRESENTS_SHEETS_GROUPED", 0) != 0;
  Settings() {
    const char* exec = std::getenv("PRESENTS_EXEC_NS");
    execMs = exec && *exec ? std::atof(exec) / 1e6 : wallMs();
  }
};
const Settings settings;

struct Count {
  long presents = 0;
  double first = -1, picture = -1;
  long pictureAt = 0;
  double previous = -1, longestGap = -1, longestGapEnd = -1;
  double windowStart = -1, windowEnd = -1, windowLongestGap = -1;
  long windowPresents = 0;
  std::vector<std::pair<double, double>> slowGaps;  // length, end
  bool reported = false;
};
Count count;

void report() {
  if (count.reported) return;
  count.reported = true;
  const char* path = std::getenv("PRESENTS_REPORT");
  std::FILE* out = path && *path ? std::fopen(path, "w") : stderr;
  if (!out) return;
  auto figure = [out](const char* name, double value, const char* format) {
    std::fprintf(out, "%s ", name);
    if (value < 0) std::fprintf(out, "-\n");
    else std::fprintf(out, format, value), std::fprintf(out, "\n");
  };
  const double windowMs = count.windowEnd - count.windowStart;
  const bool rated = count.windowPresents > 1 && windowMs > 0;
  figure("presents", double(count.presents), "%.0f");
  figure("first_present_ms", count.first, "%.1f");
  figure("first_picture_ms", count.picture, "%.1f");
  figure("first_picture_present", count.picture < 0 ? -1 : double(count.pictureAt), "%.0f");
  figure("longest_gap_ms", count.longestGap, "%.1f");
  figure("longest_gap_end_ms", count.longestGapEnd, "%.1f");
  figure("rate_fps", rated ? 1e3 * double(count.windowPresents - 1) / windowMs : -1, "%.2f");
  figure("rate_presents", rated ? double(count.windowPresents) : -1, "%.0f");
  figure("rate_seconds", rated ? windowMs / 1e3 : -1, "%.3f");
  figure("rate_longest_gap_ms", rated ? count.windowLongestGap : -1, "%.1f");
  const bench::Resident memory = bench::resident();
  figure("rss_mb", memory.nowMb, "%.1f");
  figure("peak_rss_mb", memory.peakMb, "%.1f");
  std::fprintf(out, "slow_gaps ");
  for (size_t i = 0; i < count.slowGaps.size(); i++)
    std::fprintf(out, "%s%.0f@%.0f", i ? "," : "", count.slowGaps[i].first, count.slowGaps[i].second);
  std::fprintf(out, count.slowGaps.empty() ? "-\n" : "\n");
  if (out != stderr) std::fclose(out);
  else std::fflush(out);
}

__attribute__((destructor)) void reportAtExit() { report(); }

// After a present has gone out: counts it, ends the process when the rate's window is full, and
// holds the frame cap.
void counted(bool picture) {
  const double at = wallMs() - settings.execMs;
  count.presents++;
  if (count.first < 0) count.first = at;
  if (picture && count.picture < 0) count.picture = at, count.pictureAt = count.presents;
  if (count.previous >= 0 && at <= settings.gapMs && at - count.previous > count.longestGap)
    count.longestGap = at - count.previous, count.longestGapEnd = at;
  if (count.previous >= 0 && at <= settings.gapMs && at - count.previous > 50)
    count.slowGaps.emplace_back(at - count.previous, at);
  if (count.windowStart >= 0 && at - count.previous > count.windowLongestGap)
    count.windowLongestGap = at - count.previous;
  count.previous = at;
  if (count.windowStart < 0 && at >= count.first + settings.warmMs) count.windowStart = at;
  if (count.windowStart >= 0) count.windowPresents++, count.windowEnd = at;
  if (settings.rateMs > 0 && count.windowStart >= 0 && at - count.windowStart >= settings.rateMs) {
    report();
    _exit(0);
  }
  if (settings.capFps > 0) {
    // Frame n is due at start + n / rate; a frame more than a period late starts the schedule anew.
    static double start = -1;
    static long frame = 0;
    const double period = 1e3 / settings.capFps;
    if (start < 0 || at - (start + double(frame) * period) > period) start = at, frame = 0;
    const double dueNs = (settings.execMs + start + double(++frame) * period) * 1e6;
    const timespec wake{time_t(dueNs / 1e9), long(dueNs - double(time_t(dueNs / 1e9)) * 1e9)};
    clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &wake, nullptr);
  }
}

bool anyColour(const uint32_t* pixels, size_t length, uint32_t colourBits) {
  for (size_t i = 0; i < length; i++)
    if (pixels[i] & colourBits) return true;
  return false;
}

template <class Fn>
Fn glFunction(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// The back buffer of the current context, read from the window's own framebuffer with the
// default packing; whatever the program had bound for reading is put back.
bool glFrameHasPicture(SDL_Window* window) {
  static const auto readPixels = glFunction<void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
  static const auto getIntegerv = glFunction<void(APIENTRY*)(GLenum, GLint*)>("glGetIntegerv");
  static const auto pixelStorei = glFunction<void(APIENTRY*)(GLenum, GLint)>("glPixelStorei");
  static const auto bindFramebuffer = glFunction<void(APIENTRY*)(GLenum, GLuint)>("glBindFramebuffer");
  static const auto bindBuffer = glFunction<void(APIENTRY*)(GLenum, GLuint)>("glBindBuffer");
  if (!readPixels || !getIntegerv || !pixelStorei) return false;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) return false;
  GLint readFramebuffer = 0, packBuffer = 0;
  if (bindFramebuffer) getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  if (bindBuffer) getIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
  const GLenum packing[] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_PIXELS, GL_PACK_SKIP_ROWS};
  const GLint defaults[] = {4, 0, 0, 0};
  GLint kept[4] = {};
  for (int i = 0; i < 4; i++) getIntegerv(packing[i], &kept[i]), pixelStorei(packing[i], defaults[i]);
  if (readFramebuffer) bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  if (packBuffer) bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (packBuffer) bindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packBuffer));
  if (readFramebuffer) bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
  for (int i = 0; i < 4; i++) pixelStorei(packing[i], kept[i]);
  return anyColour(pixels.data(), pixels.size(), 0x00FFFFFFu);  // R, G, B bytes; not alpha
}

bool surfaceHasPicture(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) return false;
  const SDL_PixelFormat* format = surface->format;
  const int bytes = format->BytesPerPixel;
  const uint32_t colourBits = format->Rmask | format->Gmask | format->Bmask;
  bool picture = false;
  for (int y = 0; y < surface->h && !picture; y++) {
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch);
    for (int x = 0; x < surface->w && !picture; x++) {
      uint32_t value = 0;
      std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));  // little-endian
      if (bytes == 1) {
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, format, &r, &g, &b);
        picture = (r | g | b) != 0;
      } else {
        picture = (value & colourBits) != 0;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return picture;
}

bool rendererHasPicture(SDL_Renderer* renderer) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) return false;
  return anyColour(pixels.data(), pixels.size(), 0x00FFFFFFu);
}

// Textures made from surfaces, each with its twins (itself first), for PRESENTS_SHEETS.
struct Twins {
  SDL_Texture* original;
  std::vector<SDL_Texture*> textures;
};
std::vector<Twins>& twins = *new std::vector<Twins>;  // never destroyed: SDL_Quit may run after exit's destructors
size_t turn = 0;  // the draw of this frame; starts again at each present
size_t turnsBefore = 0;  // draws of the frame before, which size the runs when grouped

SDL_Texture* inTurn(SDL_Texture* texture) {
  for (const Twins& each : twins) {
    if (each.original != texture) continue;
    const size_t n = each.textures.size(), draw = turn++;
    if (!settings.sheetsGrouped) return each.textures[draw % n];
    return each.textures[turnsBefore ? std::min(draw * n / turnsBefore, n - 1) : 0];
  }
  return texture;
}

template <class Fn>
void forEachTwin(SDL_Texture* texture, Fn&& fn) {
  for (const Twins& each : twins)
    if (each.original == texture)
      for (size_t i = 1; i < each.textures.size(); i++) fn(each.textures[i]);
}

} // namespace

extern "C" {

void SDL_GL_SwapWindow(SDL_Window* window) {
  static const auto swap = real<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
  const bool picture = count.picture < 0 && glFrameHasPicture(window);
  swap(window);
  counted(picture);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto update = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const bool picture = count.picture < 0 && surfaceHasPicture(window);
  const int result = update(window);
  if (result == 0) counted(picture);
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int rectCount) {
  static const auto update = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  const bool picture = count.picture < 0 && surfaceHasPicture(window);
  const int result = update(window, rects, rectCount);
  if (result == 0) counted(picture);
  return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static const auto present = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  const bool picture = count.picture < 0 && rendererHasPicture(renderer);
  present(renderer);
  turnsBefore = turn;
  turn = 0;
  counted(picture);
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  static const auto make = real<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
  SDL_Texture* texture = make(renderer, surface);
  if (texture && settings.sheets > 1) {
    Twins made{texture, {texture}};
    for (int i = 1; i < settings.sheets; i++) {
      SDL_Texture* twin = make(renderer, surface);
      if (!twin) {
        std::fprintf(stderr, "present shim: texture %d of %d not made: %s\n", i + 1, settings.sheets, SDL_GetError());
        _exit(3);
      }
      made.textures.push_back(twin);
    }
    twins.push_back(made);
  }
  return texture;
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target) {
  static const auto copy = real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>("SDL_RenderCopy");
  return copy(renderer, twins.empty() ? texture : inTurn(texture), source, target);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) {
  static const auto draw =
      real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>("SDL_RenderGeometry");
  return draw(renderer, twins.empty() ? texture : inTurn(texture), vertices, vertexCount, indices, indexCount);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
  static const auto set = real<int (*)(SDL_Texture*, SDL_BlendMode)>("SDL_SetTextureBlendMode");
  forEachTwin(texture, [&](SDL_Texture* twin) { set(twin, mode); });
  return set(texture, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
  static const auto set = real<int (*)(SDL_Texture*, Uint8, Uint8, Uint8)>("SDL_SetTextureColorMod");
  forEachTwin(texture, [&](SDL_Texture* twin) { set(twin, r, g, b); });
  return set(texture, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) {
  static const auto set = real<int (*)(SDL_Texture*, Uint8)>("SDL_SetTextureAlphaMod");
  forEachTwin(texture, [&](SDL_Texture* twin) { set(twin, alpha); });
  return set(texture, alpha);
}

void SDL_DestroyTexture(SDL_Texture* texture) {
  static const auto destroy = real<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
  forEachTwin(texture, [&](SDL_Texture* twin) { destroy(twin); });
  std::erase_if(twins, [texture](const Twins& each) { return each.original == texture; });
  destroy(texture);
}

}  // extern "C"
