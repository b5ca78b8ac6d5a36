/*
 * Opens a native window from attribute records, feeds it frames and passes its events on as
 * signals. init() holds the video system, builds a request, settles on OpenGL or software and
 * writes the outcome into the context. After that _dispatch() updates size, focus and held buttons
 * before it signals them, while frames leave through swapBuffers(), through submitFrame() and
 * presentSubmitted(), or through presentFrame() in a software window. The methods that use native_
 * check it first, so they do nothing to a window that is not open. close() gives everything back
 * and also runs from the destructor.
 */
#include "kiln/app/Window.h"

#include <optional>


#include "backend/sdl/SdlEvents.h"
#include "backend/sdl/SdlMouse.h"
#include "backend/sdl/SdlSystem.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/sdl/VideoStart.h"
#include "kiln/app/WindowAttributes.h"
#include "kiln/app/WindowKind.h"
#include "kiln/system/System.h"
#include "kiln/system/desktop/VideoHold.h"
#include "runtime/Exception.h"
#include "runtime/Number.h"
#include "runtime/Warning.h"

namespace kiln::app {

namespace {
using runtime::Dyn;

// A window manager minimizes a window within milliseconds; without one nothing happens at all.
constexpr uint32_t kMinimizeWaitMs = 500;

// Only a Bool counts: null, a number or a text such as "true" gives the fallback.
bool flag(const Dyn& record, const char* name, bool fallback) {
  const Dyn value = record.field(name);
  return value.type() == Dyn::Type::Bool ? value.asBool() : fallback;
}

int32_t whole(const Dyn& record, const char* name, int32_t fallback) {
  const Dyn value = record.field(name);
  return value.isNumber() ? runtime::toInt(value.asNumber()) : fallback;
}

backend::sdl::WindowRequest requestFrom(const Dyn& attributes, const Dyn& context) {
  backend::sdl::WindowRequest request;
  const Dyn title = attributes.field("title");
  request.title = title.isString() ? title.asString() : "";
  // Left unset unless a number was given, so that a window asked for at 0 differs from one with no
  // place asked for. sayWhereThePlaceIsNotTaken() relies on the same difference.
  if (attributes.field("x").isNumber()) request.x = whole(attributes, "x", 0);
  if (attributes.field("y").isNumber()) request.y = whole(attributes, "y", 0);
  request.width = whole(attributes, "width", request.width);
  request.height = whole(attributes, "height", request.height);
  // whole() falls back only when the value is no number; a width of 0 or -5 passes it and is
  // replaced here by the request's own default.
  if (request.width <= 0) request.width = backend::sdl::WindowRequest().width;
  if (request.height <= 0) request.height = backend::sdl::WindowRequest().height;
  request.resizable = flag(attributes, "resizable", false);  // only a record that asks for it resizes
  request.borderless = flag(attributes, "borderless", request.borderless);
  request.alwaysOnTop = flag(attributes, "alwaysOnTop", request.alwaysOnTop);
  request.hidden = flag(attributes, "hidden", request.hidden);
  request.minimized = flag(attributes, "minimized", request.minimized);
  request.maximized = WindowAttributes::maximizes(attributes);
  request.fullscreen = flag(attributes, "fullscreen", request.fullscreen);
  request.allowHighDPI = flag(attributes, "allowHighDPI", request.allowHighDPI);
  // A null "hardware" keeps the default for now. openGlRendererName() may be asked with this
  // value, and init() then overwrites it with the kind chosen.
  request.opengl = flag(context, "hardware", request.opengl);
  request.stencil = flag(context, "stencil", request.stencil);
  request.depth = flag(context, "depth", request.depth);
  request.colorDepth = whole(context, "colorDepth", request.colorDepth);
  request.antialiasing = whole(context, "antialiasing", request.antialiasing);
  request.vsync = flag(context, "vsync", request.vsync);
  return request;
}

// A hidden window asks the OpenGL driver, which may hold the start as long as a display can;
// the line names the driver only while it is asked.
std::optional<std::string> openGlRendererName(const backend::sdl::WindowRequest& request,
                                              backend::sdl::EndingTheStartOnSignals& ending) {
  ending.waitingFor(backend::sdl::StartWait::OpenGlDriver);
  std::optional<std::string> name = backend::sdl::openGlRendererName(request);
  ending.waitingFor(backend::sdl::StartWait::Display);
  return name;
}

// An x or y the window cannot take is said rather than dropped without a word.
void sayWhereThePlaceIsNotTaken(const backend::sdl::WindowRequest& request, const backend::sdl::NativeWindow& window) {
  if ((!request.x && !request.y) || window.placesItself()) return;
  const char* given = request.x && request.y ? "x and y" : request.x ? "x" : "y";
  runtime::warn(runtime::WarningArea::Kiln,
                std::string("ignoring the window's ") + given + ": on Wayland the compositor places the window");
}
} // namespace

Window::Window() = default;

Window::~Window() { close(); }

void Window::init(Application* owner, const Dyn& given) {
  Object::init();
  application = owner;
  attributes = given;
  // The fields are copied into a record of the window's own, so the "type" and "hardware" written
  // below do not change the context inside the given attributes.
  context = Dyn::record();
  if (auto fields = WindowAttributes::context(given).asRecord())
    for (const auto& [name, value] : fields->fields()) context.setField(name, value);
  const Dyn rate = given.field("frameRate");
  frameRate = rate.isNumber() ? rate.asNumber() : WindowAttributes::DEFAULT_FRAME_RATE;

  // Until the window is open, a display or OpenGL driver that never answers must not outlast SIGTERM.
  backend::sdl::EndingTheStartOnSignals endingOnSignals;
  std::string reason;
  const bool started = system::desktop::holdVideo(&reason);
  // Told on both outcomes, and before the throw, so the state is current even when no window
  // follows.
  system::System::setVideoStartFailed(!started);
  if (!started) throw runtime::Exception(Dyn("Cannot open the window: " + reason));
  // close() releases the video system only when this is set: a failed hold is never matched by a
  // release, and a later failure in init() still leaves the hold on record.
  videoHeld_ = true;
  backend::sdl::WindowRequest request = requestFrom(given, context);
  // hardware left null: OpenGL unless its driver is a software rasterizer.
  const Dyn hardware = context.field("hardware");
  // Null is kept apart from false: true and false go to chooseWindowKind() as they are, while null
  // lets the GPU checks below decide.
  const std::optional<bool> asked =
      hardware.type() == Dyn::Type::Bool ? std::optional<bool>(hardware.asBool()) : std::nullopt;
  // The driver is asked its name only when nothing was asked and a GPU could answer.
  const WindowKind kind = asked           ? chooseWindowKind(asked, std::nullopt)
                          : hasGpuDevice() ? chooseWindowKind(std::nullopt, openGlRendererName(request, endingOnSignals))
                                           : withoutGpuDevice();
  if (!kind.notice.empty()) runtime::warn(runtime::WarningArea::Kiln, kind.notice);
  request.opengl = kind.opengl;
  endingOnSignals.waitingFor(request.opengl ? backend::sdl::StartWait::OpenGlDriver : backend::sdl::StartWait::Display);
  // A failure here is not final: native_ stays null, and the software attempt below takes over
  // after the warning.
  if (request.opengl) {
    native_ = backend::sdl::NativeWindow::create(request, &reason);
    if (!native_) runtime::warn(runtime::WarningArea::Kiln, "no OpenGL 2.1 context (" + reason + "); drawing in software instead");
  }
  if (!native_) {
    // Reached when software was chosen and when OpenGL failed. The flag must be cleared in the
    // second case, both for the new attempt and because the context's "hardware" is filled from it
    // below.
    request.opengl = false;
    native_ = backend::sdl::NativeWindow::create(request, &reason);
    if (!native_) throw runtime::Exception(Dyn("Cannot open the window: " + reason));
  }
  sayWhereThePlaceIsNotTaken(request, *native_);
  if (request.minimized && !request.hidden && !native_->minimize(kMinimizeWaitMs))
    runtime::warn(runtime::WarningArea::Kiln, "the window opened as a normal one: no window manager minimized it");
  context.setField("type", native_->isOpenGL() ? "opengl" : "software");
  context.setField("hardware", request.opengl);
  title_ = request.title;
  // Sets the unit of width_ and height_ for good: drawable pixels with allowHighDPI, window units
  // without. SizeChanged and toClientPixels() test the same attribute and must keep agreeing with
  // this.
  if (request.allowHighDPI) native_->drawableSize(width_, height_);
  else native_->size(width_, height_);
}

void Window::set_title(const std::string& title) {
  title_ = title;
  if (native_) native_->setTitle(title);
}

bool Window::get_fullscreen() const { return native_ && native_->isFullscreen(); }

void Window::set_fullscreen(bool fullscreen) {
  if (native_ && !native_->setFullscreen(fullscreen))
    runtime::warn(runtime::WarningArea::Kiln, std::string("the window cannot ") + (fullscreen ? "enter" : "leave") + " full screen");
}

bool Window::isOpenGL() const { return native_ && native_->isOpenGL(); }

uint32_t Window::id() const { return native_ ? native_->id() : 0; }

void* Window::nativeHandle() const { return native_ ? native_->handle() : nullptr; }

// Bits above the low 24 are dropped, so a background of -1 reads as 0xFFFFFF.
uint32_t Window::background() const { return static_cast<uint32_t>(context.field("background").asInt()) & 0xFFFFFF; }

void Window::drawableSize(int32_t& width, int32_t& height) const {
  // Zeroed first, so a caller gets 0 by 0 rather than leftovers when there is no window.
  width = height = 0;
  if (native_) native_->drawableSize(width, height);
}

void Window::makeCurrent() {
  if (native_) native_->makeCurrent();
}

void Window::clear() {
  if (native_) native_->clear(background());
}

void Window::swapBuffers() {
  // Any swap uses up the submitted frame, so a later presentSubmitted() does not swap a second
  // time.
  submitted_ = false;
  if (native_) native_->swapBuffers();
}

void Window::submitFrame() {
  if (!native_) return;
  native_->flush();
  submitted_ = true;
}

void Window::presentSubmitted() {
  if (submitted_) swapBuffers();
}

bool Window::presentFrame(const render::FrameRows& frame, const std::vector<render::PixelClip>* changed) {
  if (!native_ || native_->isOpenGL()) return false;
  std::string reason;
  if (native_->presentFrame(frame, changed, &reason)) return true;
  // Said once: a window that cannot show one frame seldom shows the next. A lost connection is no
  // drawing failure: the display's ending names it.
  if (!presentFailureSaid_ && native_->connected())
    runtime::warn(runtime::WarningArea::Kiln, "the window cannot show what is drawn (" + reason + ")");
  // Set after a lost connection as well, so later failures stay silent whatever their cause.
  presentFailureSaid_ = true;
  return false;
}

void Window::toClientPixels(double& x, double& y) const {
  // With allowHighDPI the client size is the drawable's; SDL's pointer is in window units.
  if (!native_ || !flag(attributes, "allowHighDPI", false)) return;
  // With a window 800 units wide and a drawable of 1600 pixels, x = 100 becomes 100 * 1600 / 800 =
  // 200. A side of 0 leaves its coordinate alone, which avoids a division by zero.
  int32_t windowWidth = 0, windowHeight = 0;
  native_->size(windowWidth, windowHeight);
  if (windowWidth > 0) x = x * width_ / windowWidth;
  if (windowHeight > 0) y = y * height_ / windowHeight;
}

bool Window::pointer(double& x, double& y) const {
  if (!native_ || !backend::sdl::mousePosition(id(), x, y)) return false;
  toClientPixels(x, y);
  return true;
}

void Window::close() {
  // The capture is ended while the window still exists, and only if a held button had started it.
  if (buttonsHeld_ != 0) backend::sdl::captureMouse(false);
  buttonsHeld_ = 0;
  submitted_ = false;  // a frame not yet shown goes with the window
  if (native_) {
    // Listeners of onClose and the window's own destruction both run with the context current.
    // native_ is reset only after the signal, so listeners can still use the window; a second
    // close() finds it null and signals nothing.
    native_->makeCurrent();
    onClose.dispatch();
    native_.reset();
  }
  if (videoHeld_) {
    // Given back last, because the window was made under this hold. Clearing the flag first keeps
    // a repeated close() from releasing twice.
    videoHeld_ = false;
    backend::sdl::releaseVideo();
  }
}

void Window::_dispatch(const input::Event& event) {
  using Kind = input::Event::Kind;
  switch (event.kind) {
  case Kind::FocusGained:
    if (focused_) return;
    focused_ = true;
    onActivate.dispatch();
    return;
  case Kind::FocusLost:
    if (!focused_) return;
    focused_ = false;
    onDeactivate.dispatch();
    return;
  case Kind::SizeChanged:
    presentSubmitted();  // the frame drawn at the old size shows before anything learns the new one
    if (native_ && flag(attributes, "allowHighDPI", false)) {
      native_->drawableSize(width_, height_);
    } else {
      width_ = event.width;
      height_ = event.height;
    }
    onResize.dispatch(width_, height_);
    return;
  case Kind::Leave: onLeave.dispatch(); return;
  case Kind::KeyDown:
  case Kind::KeyUp:
  case Kind::MouseWheel: onInput.dispatch(event); return;
  case Kind::MouseDown:
  case Kind::MouseUp:
  case Kind::MouseMove: {
    // Each button has its own bit: pressing button 1 while button 0 is held takes the mask from 1
    // to 3, and releasing button 0 then leaves 2.
    const uint32_t bit = 1u << static_cast<uint32_t>(event.button);
    const uint32_t held = event.kind == Kind::MouseDown ? buttonsHeld_ | bit
                          : event.kind == Kind::MouseUp ? buttonsHeld_ & ~bit
                                                        : buttonsHeld_;
    // Capture changes only between no button and some button: 0 to 1 starts it, 1 to 3 leaves it
    // alone, 2 to 0 ends it. A move keeps the mask and so never changes it.
    if ((held != 0) != (buttonsHeld_ != 0)) backend::sdl::captureMouse(held != 0);
    buttonsHeld_ = held;
    // The event is const and other code may still read it in window units, so the scaling is done
    // on a copy.
    input::Event scaled = event;
    toClientPixels(scaled.x, scaled.y);
    onInput.dispatch(scaled);
    return;
  }
  default: return;
  }
}

} // namespace kiln::app
