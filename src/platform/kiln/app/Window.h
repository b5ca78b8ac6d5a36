#pragma once
// The application's window and its render context. The context attributes
// say what was made: "type" is "opengl" for an OpenGL 2.1 context, or
// "software" for a surface the CPU fills (asked for with hardware false, or
// when OpenGL cannot be had).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/InputEvent.h"
#include "kiln/Signal.h"
#include "render/FrameRows.h"
#include "render/RenderTypes.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace backend::sdl {
class NativeWindow;
} // namespace backend::sdl

namespace kiln::app {

class Application;

class Window : public runtime::Object {
  friend runtime::Access;

protected:
  Window();

public:
  ~Window() override;
  // Opens the native window; throws a runtime::Exception when no window can be made.
  void init(Application* application, const runtime::Dyn& attributes);

  Application* application = nullptr;          // not owned
  runtime::Dyn attributes;                      // the attributes it was made from
  runtime::Dyn context;                         // the render-context attributes, "type" filled in
  double frameRate = 0;                         // the attributes' frame rate

  int32_t get_width() const { return width_; }    // client size in window pixels
  int32_t get_height() const { return height_; }
  const std::string& get_title() const { return title_; }
  void set_title(const std::string& title);
  bool get_fullscreen() const;
  void set_fullscreen(bool fullscreen);

  bool isOpenGL() const;
  uint32_t id() const;
  void* nativeHandle() const;
  uint32_t background() const;  // the clear colour, 0xRRGGBB

  // Window events, delivered by the event loop (focus events only on a change).
  Signal<> onActivate;
  Signal<> onDeactivate;
  Signal<int32_t, int32_t> onResize;  // the new client size; width and height are already updated
  Signal<> onLeave;                   // the pointer left the window
  Signal<> onClose;                   // just before the context and the window go; the context is current
  // Keys and mouse buttons, motion and wheel; positions in client pixels (the stage's).
  Signal<const input::Event&> onInput;

  // The pointer in client pixels, as SDL last saw it; false when it is not over this window.
  bool pointer(double& x, double& y) const;
  // True while a mouse button is held: releases outside the window still arrive then.
  bool isMouseCaptured() const { return buttonsHeld_ != 0; }

  // Presenting a frame.
  void drawableSize(int32_t& width, int32_t& height) const;  // framebuffer pixels
  void makeCurrent();
  void clear();  // fills the frame with the background
  void swapBuffers();
  // A frame drawn into an OpenGL window can be submitted rather than swapped: the driver gets its
  // commands at once and draws them while the program prepares the next frame, and
  // presentSubmitted() swaps it in (at the latest before the next frame draws over it, or before
  // the loop waits). Reading the framebuffer before that sees the finished frame.
  void submitFrame();
  void presentSubmitted();
  bool hasSubmittedFrame() const { return submitted_; }
  // Shows a frame drawn on the CPU at the top left of a software window; false in an OpenGL
  // window, where the GL back end draws, and when it cannot be shown (said once a window). With
  // `changed`, only those areas differ from the frame presented before.
  bool presentFrame(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed = nullptr);

  void close();  // destroys the context and the window; safe twice

  // State below is read by tests and friends; not part of the interface.
  void _dispatch(const input::Event& event);

private:
  void toClientPixels(double& x, double& y) const;

  std::unique_ptr<backend::sdl::NativeWindow> native_;
  bool videoHeld_ = false;
  bool focused_ = true;  // a window counts as focused at start: no event then
  bool submitted_ = false;  // a frame was submitted and not yet swapped in
  bool presentFailureSaid_ = false;
  uint32_t buttonsHeld_ = 0;  // one bit per mouse button; the mouse is captured while any is held
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::string title_;
};

} // namespace kiln::app
