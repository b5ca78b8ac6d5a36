/*
 * Ties a Stage to the kiln window and picks how it is drawn. createWindow builds the stage, routes
 * the window's signals to it and sets up one of three ways to draw: the GL renderer, the CPU
 * renderer shown through an OpenGL presenter, or the CPU renderer shown by the window itself.
 * onFrame first dispatches the frame to the stage, then draws with whichever renderer exists. The
 * GL objects belong to the window's context, so it is made current before they are created or
 * drawn with.
 */
#include "lumo/display/Application.h"


#include "backend/gl/CpuFramePresenter.h"
#include "backend/gl/GlRenderer.h"
#include "backend/software/IncrementalRenderer.h"
#include "render/Surface.h"
#include "lumo/Lib.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/DecodedBitmaps.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/display/StageInput.h"
#include "lumo/display/StageWindow.h"
#include "lumo/events/Event.h"
#include "lumo/media/EmbeddedSounds.h"
#include "lumo/media/SoundMixer.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace lumo::display {

namespace {
// The stage's view of the kiln window; the window may close before the stage goes.
class KilnStageWindow : public StageWindow {
public:
  explicit KilnStageWindow(const std::shared_ptr<kiln::app::Window>& window) : window_(window) {}

  void _setFullscreen(bool fullscreen) override {
    if (auto window = window_.lock()) window->set_fullscreen(fullscreen);
  }
  // Once the window is gone the getters answer with plain values: not fullscreen, 0 × 0, an empty
  // title, an empty record.
  bool get_fullscreen() const override {
    auto window = window_.lock();
    return window && window->get_fullscreen();
  }
  int32_t get_width() const override {
    auto window = window_.lock();
    return window ? window->get_width() : 0;
  }
  int32_t get_height() const override {
    auto window = window_.lock();
    return window ? window->get_height() : 0;
  }
  std::string get_title() const override {
    auto window = window_.lock();
    return window ? window->get_title() : "";
  }
  runtime::Dyn get_context() const override {
    auto window = window_.lock();
    return window ? window->context : runtime::Dyn::record();
  }

private:
  // Weak, so the stage does not keep the window alive.
  std::weak_ptr<kiln::app::Window> window_;
};
} // namespace

// Game manifests may name the engine's sound classes, so they are known before any library loads;
// large pictures become bitmaps on the threads that decode them.
Application::Application() {
  media::EmbeddedSounds::registerClasses();
  // No renderer exists yet; createWindow sets this again when it knows whether OpenGL draws.
  prepareBitmapsWhileDecoding(false);
}

void Application::init() {
  kiln::app::Application::init();
  // The preloader clears its list of libraries right after this signal, so the upload has to
  // happen inside it.
  preloader->onComplete.add([this] { uploadDecodedPictures(); });
}

Application::~Application() {
  if (window) {
    // The window outlives this part of the object: its close must not call back into it.
    window->onClose.remove(runtime::Callback<void()>::bind(this, &Application::releaseRenderers));
    window->makeCurrent();
  }
  releaseRenderers();
}

// The GL objects need their context current when they go.
void Application::releaseRenderers() {
  cpuFramePresenter_.reset();
  glRenderer_.reset();
  // renderer_ was built on *surface_, so it goes before the surface does.
  renderer_.reset();
  surface_.reset();
}

void Application::createWindow(const runtime::Dyn& attributes) {
  // On a second call the old window's GL objects are dropped while its context is current, before
  // the base class makes the new window.
  if (window) window->makeCurrent();
  releaseRenderers();
  kiln::app::Application::createWindow(attributes);
  auto stage = runtime::make<Stage>(window->get_width(), window->get_height(), window->background());
  stage->set_frameRate(window->frameRate);
  if (window->get_fullscreen()) stage->_syncDisplayState(StageDisplayState::FULL_SCREEN);
  stage->_setWindow(std::make_shared<KilnStageWindow>(window));
  stage_ = stage;

  // The listeners hold the stage weakly, as the stage's view holds the window, so neither keeps
  // the other alive through these links.
  std::weak_ptr<Stage> weakStage = stage;
  window->onActivate.add([weakStage] {
    if (auto target = weakStage.lock()) target->_setFocus(true);
  });
  window->onDeactivate.add([weakStage] {
    if (auto target = weakStage.lock()) target->_setFocus(false);
  });
  window->onResize.add([weakStage](int32_t width, int32_t height) {
    if (auto target = weakStage.lock()) target->_resize(width, height);
  });
  window->onLeave.add([weakStage] {
    if (auto target = weakStage.lock()) target->dispatchEvent(runtime::make<events::Event>(events::Event::MOUSE_LEAVE));
  });
  window->onInput.add([weakStage](const input::Event& event) {
    if (auto target = weakStage.lock()) dispatchStageInput(*target, event);
  });
  double pointerX = 0, pointerY = 0;
  if (window->pointer(pointerX, pointerY)) Stage::_setPointer(pointerX, pointerY);

  Lib::current = runtime::make<MovieClip>();
  stage->addChild(Lib::current);

  // Bound as a method rather than a lambda so that the destructor can name the same callback when
  // it removes it.
  window->onClose.add(runtime::Callback<void()>::bind(this, &Application::releaseRenderers));
  if (window->isOpenGL()) {
    window->makeCurrent();
    std::string reason;
    glRenderer_ = backend::gl::GlRenderer::create(&reason);
    if (!glRenderer_) runtime::warn(runtime::WarningArea::Lumo, "the OpenGL renderer cannot start (" + reason + "); drawing on the CPU");
  }
  // Reached for a software window and also when the GL renderer could not start; in the second
  // case the CPU frames need the presenter to get into the OpenGL window.
  if (!glRenderer_) {
    surface_ = std::make_unique<render::Surface>();
    renderer_ = std::make_unique<backend::software::IncrementalRenderer>(*surface_, !window->isOpenGL());
    if (window->isOpenGL()) cpuFramePresenter_ = std::make_unique<backend::gl::CpuFramePresenter>();
  }
  prepareBitmapsWhileDecoding(glRenderer_ != nullptr);
}

// stage_ may still hold the last stage when there is no window; callers get null then, and onFrame
// falls back to the base class.
std::shared_ptr<Stage> Application::stage() const { return window ? stage_ : nullptr; }

double Application::frameRate() const {
  auto current = stage();
  return current ? current->get_frameRate() : kiln::app::Application::frameRate();
}

void Application::deliverQueuedEvents() { media::SoundMixer::_deliverEvents(); }

void Application::reserveTextures() {
  // Once loading has completed the preloader lists no libraries, so the loop below finds nothing
  // to reserve.
  if (!glRenderer_ || !preloader) return;
  for (const auto& library : preloader->libraries())
    for (const auto& size : library->takeNewDecodingSizes()) glRenderer_->reserveTexture(size.width, size.height);
}

void Application::uploadDecodedPictures() {
  if (!glRenderer_ || !window) return;
  window->makeCurrent();
  for (const auto& library : preloader->libraries())
    for (const auto& object : library->preparedObjects())
      if (auto bitmap = std::dynamic_pointer_cast<BitmapData>(object)) glRenderer_->uploadTexture(*bitmap);
  // Comes after the uploads, which go into the reserved textures; dropped sooner, there would be
  // none left to fill.
  glRenderer_->dropReservedTextures();
}

void Application::onFrame() {
  auto current = stage();
  if (!current) {
    kiln::app::Application::onFrame();
    return;
  }
  current->_dispatchFrame();
  // A listener may have ended the program or closed the window.
  if (isQuitting() || !window || window->id() == 0) return;
  if (glRenderer_) {
    window->makeCurrent();
    // The last frame was drawn by the driver during this frame's update; it shows now, before
    // this frame draws over its buffer, and this one is drawn while the next frame updates.
    window->presentSubmitted();
    reserveTextures();
    int32_t width = 0, height = 0;
    window->drawableSize(width, height);
    glRenderer_->setDrawableHeight(height);
    current->_render(*glRenderer_);
    window->submitFrame();
    return;
  }
  // Empty after onClose has released the renderers; there is nothing to draw with then.
  if (!renderer_) return;
  current->_render(*renderer_);
  // No presenter here means a software window, which takes the frame together with the areas that
  // changed.
  if (!cpuFramePresenter_) {
    window->presentFrame(*renderer_, &renderer_->changedAreas());
    return;
  }
  window->makeCurrent();
  int32_t width = 0, height = 0;
  window->drawableSize(width, height);
  cpuFramePresenter_->draw(surface_->pixels().data(), surface_->width(), surface_->height(), surface_->width(), width,
                           height);
  window->swapBuffers();
}

} // namespace lumo::display
