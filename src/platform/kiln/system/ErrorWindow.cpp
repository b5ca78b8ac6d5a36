/*
 * Shows the error box in a window of its own and blocks until it is answered. open() takes the
 * video hold, makes the window and presents a first picture; run() then alternates between
 * draining events and presenting. Events only update the state and redraw the picture in memory,
 * setting changed_, and the loop presents the result.
 */
#include "kiln/system/ErrorWindow.h"

#include <memory>

#include "backend/sdl/SdlEvents.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/wayland/WaylandPresent.h"
#include "input/KeyCodes.h"
#include "kiln/system/ErrorBoxPicture.h"
#include "kiln/system/VideoHold.h"

namespace kiln::system {

namespace {
constexpr int32_t kPollMs = 10;
// The title bar libdecor draws on Wayland changes (focus, a hovered button) only with the window's
// next commit, which a present makes: a box that shows the same for long presents now and then.
constexpr int32_t kPollsBetweenPresents = 25;

class ErrorWindow {
public:
  ~ErrorWindow() {
    // The window has to go before the video hold it was made under, so it is not left to the
    // member's own destruction.
    window_.reset();
    if (videoHeld_) backend::sdl::releaseVideo();
  }

  bool open(const std::string& title, const std::string& message) {
    picture_ = ErrorBoxPicture::make(message);
    // The picture comes first, so failing to make it takes no video hold. videoHeld_ records the
    // outcome, and the destructor releases only a hold that was taken, whichever later step fails.
    if (!picture_ || !(videoHeld_ = holdVideo(nullptr))) return false;
    backend::sdl::WindowRequest request;
    request.title = title;
    picture_->preferredSize(request.width, request.height);
    request.resizable = false;
    request.opengl = false;
    request.fullscreen = request.maximized = request.hidden = request.minimized = request.borderless = false;
    request.allowHighDPI = false;
    request.presentOnWayland = &backend::wayland::WaylandPresent::forSurface;
    window_ = backend::sdl::NativeWindow::create(request, nullptr);
    if (!window_) return false;
    int32_t width = 0, height = 0;
    // Drawn at the size the window reports, which need not be the one requested.
    window_->size(width, height);
    picture_->draw(width, height, look());
    return window_->presentFrame(*picture_);
  }

  // Until it is answered, or can show no more.
  void run() {
    while (!answered_) {
      backend::sdl::pumpEvents();
      input::Event event;
      while (!answered_ && backend::sdl::pollEvent(event)) take(event);
      if (answered_) return;
      // With 10 ms sleeps, 25 polls make an unchanged box present again about every 250 ms. A
      // change is presented after the waiting events are drained, so a burst of them costs one
      // present.
      if (changed_ || ++pollsSincePresent_ >= kPollsBetweenPresents) {
        // A failed present ends the wait, as the box could no longer be seen to be answered;
        // showErrorWindow() still returns true, since the first present worked.
        if (!window_->presentFrame(*picture_)) return;
        changed_ = false;
        pollsSincePresent_ = 0;
      }
      backend::sdl::sleepMs(kPollMs);
    }
  }

private:
  using Kind = input::Event::Kind;

  // A press held while the pointer is off the button looks hovered, not pressed, showing that
  // letting go there will not answer.
  ErrorBoxPicture::ButtonLook look() const {
    if (pressed_ && hovered_) return ErrorBoxPicture::ButtonLook::Pressed;
    return hovered_ || pressed_ ? ErrorBoxPicture::ButtonLook::Hovered : ErrorBoxPicture::ButtonLook::Normal;
  }

  void redraw(int32_t width, int32_t height) {
    picture_->draw(width, height, look());
    changed_ = true;
  }

  // Closing any window or quitting answers it too: the game cannot go on behind it.
  void take(const input::Event& event) {
    if (event.kind == Kind::Quit || event.kind == Kind::Close) answered_ = true;
    // Other windows' events stop here, after their Quit or Close has been counted.
    if (event.windowId != window_->id()) return;
    // Remembered so that pointer events redraw only when the button's look changes.
    const ErrorBoxPicture::ButtonLook before = look();
    const bool onButton = event.hasPosition && picture_->onButton(event.x, event.y);
    const bool left = event.button == input::Event::Button::Left;
    switch (event.kind) {
    case Kind::KeyDown:
      answered_ = answered_ || event.keyCode == input::KeyCodes::ENTER || event.keyCode == input::KeyCodes::ESCAPE;
      return;
    case Kind::MouseDown:
      hovered_ = onButton;
      // A press has to begin on the button with the left button, and moving away does not end it.
      pressed_ = pressed_ || (left && onButton);
      break;
    case Kind::MouseUp:
      hovered_ = onButton;
      // Answers only if the press both began and ended on the button; releasing elsewhere cancels
      // it. Releasing another mouse button leaves the press alone.
      answered_ = answered_ || (left && pressed_ && onButton);
      pressed_ = pressed_ && !left;
      break;
    case Kind::MouseMove: hovered_ = onButton; break;
    case Kind::Leave: hovered_ = false; break;
    // Redrawn even if the look is the same, because the picture has to match the new size.
    case Kind::SizeChanged: redraw(event.width, event.height); return;
    case Kind::KeyUp: return;
    default: changed_ = true; return;  // exposed, focused, moved: the window system's frame may have changed
    }
    if (look() != before) redraw(picture_->frameWidth(), picture_->frameHeight());
  }

  std::unique_ptr<ErrorBoxPicture> picture_;
  std::unique_ptr<backend::sdl::NativeWindow> window_;
  bool videoHeld_ = false;
  bool hovered_ = false, pressed_ = false;
  bool changed_ = false, answered_ = false;
  int32_t pollsSincePresent_ = 0;
};
} // namespace

// False means the box was not opened or its first present failed; true does not tell how it was
// answered. The window and video hold are given up on return either way.
bool showErrorWindow(const std::string& title, const std::string& message) {
  ErrorWindow window;
  if (!window.open(title, message)) return false;
  window.run();
  return true;
}

} // namespace kiln::system
