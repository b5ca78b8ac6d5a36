#pragma once
// One SDL window with either an OpenGL 2.1 context or a software surface.
// Nothing here exposes an SDL type; the kiln window decides the policy.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace backend::sdl {

struct WindowSpec {
  std::string title;
  std::optional<int32_t> x, y;  // nothing: centred
  int32_t width = 960;
  int32_t height = 540;
  bool resizable = true;
  bool borderless = false;
  bool alwaysOnTop = false;
  bool hidden = false;
  bool minimized = false;
  bool maximized = false;
  bool fullscreen = false;  // desktop full screen
  bool allowHighDPI = false;
  bool opengl = true;  // false: a surface the CPU fills
  bool stencil = true;
  bool depth = true;
  int32_t colorDepth = 32;
  int32_t antialiasing = 0;
  bool vsync = false;
};

class NativeWindow {
public:
  // Needs acquireVideo() first; null and why on failure (nothing is left open).
  static std::unique_ptr<NativeWindow> create(const WindowSpec& spec, std::string* reason);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  bool isOpenGL() const { return context_ != nullptr; }
  uint32_t id() const;
  void* handle() const { return window_; }  // the SDL_Window, for the error box
  void size(int32_t& width, int32_t& height) const;          // window pixels
  void drawableSize(int32_t& width, int32_t& height) const;  // framebuffer pixels
  void setTitle(const std::string& title);
  bool setFullscreen(bool fullscreen);
  bool isFullscreen() const;

  // OpenGL windows.
  void makeCurrent();
  void clear(uint32_t rgb);  // clears the framebuffer (OpenGL) or the surface (software)
  void swapBuffers();
  // Hands the commands given so far to the driver without waiting: a software driver draws them
  // on its own threads while this one goes on.
  void flush();
  // Shows a frame of opaque RGBA8 pixels (bytes R, G, B, A) at the top left: copied into the
  // surface of a software window, uploaded as a texture and swapped in an OpenGL window.
  bool presentRgba(const uint32_t* rgba, int32_t width, int32_t height, int32_t stridePixels);

private:
  NativeWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  // Frames drawn on the CPU reach an OpenGL window through this texture.
  void presentThroughTexture(const uint32_t* rgba, int32_t width, int32_t height, int32_t stridePixels);
  unsigned int frameTexture_ = 0;
  int32_t frameTextureWidth_ = 0;
  int32_t frameTextureHeight_ = 0;
};

} // namespace backend::sdl
