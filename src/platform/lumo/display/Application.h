#pragma once
// The application of a display-list program: its window shows a Stage whose
// child 0 is Lib::current. The loop turns the window's focus and size changes
// into "activate", "deactivate" and "resize" on the stage, keys and the mouse
// into keyboard and mouse events on it (StageInput.h), and each frame
// sends "enterFrame", draws the display list and presents it.
#include <memory>

#include "kiln/app/Application.h"

namespace backend::gl {
class CpuFramePresenter;
class GlRenderer;
} // namespace backend::gl

namespace backend::software {
class IncrementalRenderer;
} // namespace backend::software

namespace render {
class Surface;
} // namespace render

namespace lumo::display {

class Stage;

class Application : public kiln::app::Application {
  friend runtime::Access;

protected:
  Application();

public:
  ~Application() override;
  void init();

  // The kiln window, then the stage at its size with the attributes' frame
  // rate and background, and Lib::current as its child 0.
  void createWindow(const runtime::Dyn& attributes) override;

  std::shared_ptr<Stage> stage() const;  // the window's stage, or null

protected:
  double frameRate() const override;  // the stage's frameRate
  void onFrame() override;
  void deliverQueuedEvents() override;  // "soundComplete" and finished sound loads

private:
  void releaseRenderers();
  // OpenGL only: textures for the large pictures that began decoding are made before a frame
  // draws (the first frame's, before the first picture, rather than between two frames), and
  // when loading ends the decoded pictures go into them, before the game that draws them starts.
  void reserveTextures();
  void uploadDecodedPictures();

  std::shared_ptr<Stage> stage_;  // shown in the window

  // An "opengl" window draws through the GL renderer; a "software" window, or
  // an OpenGL context without GLSL 1.20, draws on the CPU; the presenter shows such frames in
  // an OpenGL window.
  std::unique_ptr<backend::gl::GlRenderer> glRenderer_;
  std::unique_ptr<render::Surface> surface_;
  std::unique_ptr<backend::software::IncrementalRenderer> renderer_;  // draws again only what changed
  std::unique_ptr<backend::gl::CpuFramePresenter> cpuFramePresenter_;
};

} // namespace lumo::display
