#include "kiln/system/errorbox/ErrorWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "backend/sdl/DialogWindow.h"
#include "backend/sdl/DisplayConnection.h"
#include "backend/sdl/SdlControllers.h"
#include "backend/sdl/SdlEvents.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "input/KeyCodes.h"
#include "kiln/system/errorbox/ErrorBoxPicture.h"
#include "kiln/system/desktop/VideoHold.h"
#include "runtime/TopLevel.h"
#include "runtime/UsersLocale.h"
#include "runtime/Warning.h"

namespace kiln::system::errorbox {

namespace {
constexpr size_t kMissingNamed = 8;  // characters named in the line about glyphs no font has

using Part = ErrorBoxPicture::Part;

// Enter and Space activate OK, which has the focus; Escape dismisses the box.
constexpr int32_t kAnswerKeys[] = {input::KeyCodes::ENTER, input::KeyCodes::SPACE, input::KeyCodes::ESCAPE};

// One line for every character the box could only draw as the replacement glyph.
void sayMissing(const std::vector<char32_t>& missing) {
  if (missing.empty()) return;
  std::string named;
  for (size_t i = 0; i < missing.size() && i < kMissingNamed; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "%sU+%04X", i ? ", " : "", unsigned(missing[i]));
    named += code;
  }
  if (missing.size() > kMissingNamed) named += " and " + std::to_string(missing.size() - kMissingNamed) + " more";
  runtime::warn(runtime::WarningArea::Kiln, "no installed font has a glyph for " + named +
                                                ": the error box shows the replacement glyph in their place");
}

class ErrorWindow {
public:
  ~ErrorWindow() {
    drag_.reset();
    window_.reset();
    input_.reset();
    if (videoHeld_) backend::sdl::releaseVideo();
    if (endingBefore_) backend::sdl::setDisplayGoneEnding(std::move(*endingBefore_));
  }

  bool open(const std::string& title, const std::string& message) {
    // The box closed by another program, or its display lost, ends the game as an answer does: the
    // start's line has said what there is to say.
    endingBefore_ = backend::sdl::setDisplayGoneEnding([](bool) { std::_Exit(runtime::fatalExitCode & 0xFF); });
    // The text library and its fonts load while the video starts: each is a good part of the wait.
    std::future<std::unique_ptr<ErrorBoxPicture>> made = std::async(std::launch::async, [&] {
      return ErrorBoxPicture::make(title, message, runtime::usersLanguage());
    });
    videoHeld_ = system::desktop::holdVideo(nullptr);
    picture_ = made.get();
    if (!picture_ || !videoHeld_) return false;
    sayMissing(picture_->missingCharacters());
    backend::sdl::WindowRequest request;
    request.title = title;
    const render::PixelClip screen = backend::sdl::usableScreenArea();
    const bool known = !screen.isEmpty();
    picture_->preferredSize(known ? screen.right - screen.left : ErrorBoxPicture::kPreferredWidth,
                            known ? screen.bottom - screen.top : 0, request.width, request.height);
    // Its own title bar, so that it looks and answers the same on every window system, and offers
    // no minimise that would lose it where there is no task bar.
    request.borderless = true;
    request.resizable = false;
    request.opengl = false;
    request.fullscreen = request.maximized = request.hidden = request.minimized = false;
    request.allowHighDPI = false;
    input_ = std::make_unique<backend::sdl::DialogInput>();
    window_ = backend::sdl::NativeWindow::create(request, nullptr);
    if (!window_) return false;
    int32_t width = 0, height = 0;
    window_->size(width, height);
    redraw(width, height);
    backend::sdl::keepSizeFromTheFirstFrame(window_->handle());
    // The first frame before the smallest size: on Wayland SDL commits the surface for that at
    // once, and a commit before its first buffer applies the window geometry libdecor set as the
    // decorations went, a geometry outside an empty surface, which mutter warns of as a fault.
    if (!window_->presentFrame(*picture_)) return false;
    changed_ = false;
    picture_->minimumSize(width, height);
    backend::sdl::setMinimumSize(window_->handle(), width, height);
    drag_ = std::make_unique<backend::sdl::DragArea>(
        window_->handle(), [this](int32_t x, int32_t y) { return picture_->partAt(x, y) == Part::TitleBar; });
    return true;
  }

  // Until it is answered, or can show no more. It sleeps until the window system has something
  // for it: SIGTERM and SIGINT end the process from their handlers meanwhile.
  void run() {
    // An open gamepad has SDL's wait wake every millisecond to read it; the box takes none, and
    // the process ends after it.
    backend::sdl::releaseControllers();
    while (!answered_) {
      if (!backend::sdl::waitForEvents(window_->handle())) return;
      input::Event event;
      while (!answered_ && backend::sdl::pollEvent(event)) take(event);
      if (answered_) return;
      if (changed_) {
        if (!window_->presentFrame(*picture_)) return;
        changed_ = false;
      }
    }
  }

private:
  using Kind = input::Event::Kind;

  ErrorBoxPicture::ButtonLook look(Part part) const {
    if (pressed_ == part && hovered_ == part) return ErrorBoxPicture::ButtonLook::Pressed;
    return hovered_ == part || pressed_ == part ? ErrorBoxPicture::ButtonLook::Hovered
                                                : ErrorBoxPicture::ButtonLook::Normal;
  }

  void redraw(int32_t width, int32_t height) {
    picture_->draw(width, height, look(Part::Button), look(Part::Close));
    changed_ = true;
  }

  // Closing any window or quitting answers it too: the game cannot go on behind it.
  void take(const input::Event& event) {
    if (event.kind == Kind::Quit || event.kind == Kind::Close) answered_ = true;
    if (event.windowId != window_->id()) return;
    const Part before[] = {hovered_, pressed_};
    const Part under = event.hasPosition ? picture_->partAt(event.x, event.y) : Part::None;
    const bool answering = under == Part::Button || under == Part::Close;
    const bool left = event.button == input::Event::Button::Left;
    switch (event.kind) {
    case Kind::KeyDown:
      // Only a press made while the box shows answers it (DialogInput keeps out a key held from
      // before): a repeat follows a press, which answered already.
      answered_ = answered_ || (!event.repeat && std::ranges::count(kAnswerKeys, event.keyCode));
      return;
    case Kind::MouseDown:
      hovered_ = under;
      if (left && answering && pressed_ == Part::None) pressed_ = under;
      break;
    case Kind::MouseUp:
      hovered_ = under;
      answered_ = answered_ || (left && pressed_ != Part::None && pressed_ == under);
      if (left) pressed_ = Part::None;
      break;
    case Kind::MouseMove: hovered_ = under; break;
    case Kind::Leave: hovered_ = Part::None; break;
    case Kind::SizeChanged: redraw(event.width, event.height); return;
    case Kind::KeyUp: return;
    default: changed_ = true; return;  // exposed, focused, moved: the window system's frame may have changed
    }
    if (before[0] != hovered_ || before[1] != pressed_) redraw(picture_->frameWidth(), picture_->frameHeight());
  }

  std::unique_ptr<ErrorBoxPicture> picture_;
  std::unique_ptr<backend::sdl::DialogInput> input_;  // from before the window on
  std::unique_ptr<backend::sdl::NativeWindow> window_;
  std::unique_ptr<backend::sdl::DragArea> drag_;
  bool videoHeld_ = false;
  std::optional<std::function<void(bool)>> endingBefore_;  // set while the box's own is in
  Part hovered_ = Part::None, pressed_ = Part::None;
  bool changed_ = false, answered_ = false;
};
} // namespace

bool showErrorWindow(const std::string& title, const std::string& message) {
  ErrorWindow window;
  if (!window.open(title, message)) return false;
  window.run();
  return true;
}

} // namespace kiln::system::errorbox
