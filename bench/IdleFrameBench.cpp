// CPU time of an idle frame: a hidden 960 x 540 window runs the event loop at
// 60 frames per second with an empty stage for a few seconds. The figure is
// user + system time per frame and the share of one core, measured from the
// first frame on (window creation excluded).
//   idle_frame_bench [seconds] [--software | --loop-only]
// --software draws in a software window; --loop-only runs the loop with frames
// that draw nothing, which shows what pacing and sleeping alone cost.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProcessClock.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/display/Application.h"
#include "lumo/display/Stage.h"
#include "lumo/events/Event.h"
#include "runtime/Make.h"

namespace {
// Frames that draw nothing.
class BareLoop : public lumo::display::Application {
protected:
  void onFrame() override { stage()->_dispatchFrame(); }
};
} // namespace

int main(int argc, char** argv) {
  double seconds = 3;
  bool software = false;
  bool loopOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--software") == 0) software = true;
    else if (std::strcmp(argv[i], "--loop-only") == 0) loopOnly = true;
    else seconds = std::atof(argv[i]);
  }
  runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
  attributes.setField("hidden", true);
  attributes.field("context").setField("hardware", !software);
  std::shared_ptr<lumo::display::Application> app;
  if (loopOnly) app = runtime::make<BareLoop>();
  else app = runtime::make<lumo::display::Application>();
  app->createWindow(attributes);
  auto stage = app->stage();

  const int frameCount = static_cast<int>(seconds * 60);
  int frames = 0;
  double cpuStart = 0;
  std::chrono::steady_clock::time_point wallStart;
  stage->addEventListener("enterFrame", [&](lumo::events::Event&) {
    if (frames == 0) {
      cpuStart = bench::processCpuMs();
      wallStart = std::chrono::steady_clock::now();
    }
    if (++frames > frameCount) app->quit(0);
  });
  const std::string type = app->window->context.field("type").asString();
  app->exec();
  const double cpu = bench::processCpuMs() - cpuStart;
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("window %s%s, %d frames in %.0f ms: %.3f ms CPU per frame, %.2f %% of one core\n", type.c_str(),
              loopOnly ? " (loop only)" : "", frameCount, wall, cpu / frameCount, 100.0 * cpu / wall);
  return 0;
}
