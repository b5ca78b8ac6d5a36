// The game itself in its window, started through its own shell: the time from the start of the
// program to the play scene's first frame, the CPU time of the play scene's frames (the game
// object's update steps and its draw into the cameras: everything before the back end) and, with
// --hour, the resident memory after an hour of play steps run as fast as they go; --steps N times
// N play steps with a draw after each, run as fast as they go (the same work whatever the
// machine's timing, so instruction counts compare between builds).
//   play_bench [--software] [--seconds S] [--hour] [--steps N]
// By default an OpenGL window, so the engine draws by tiles; --software opens a software window,
// where it draws in blit mode.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ProcessClock.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "game/ApplicationMain.h"
#include "game/PlayState.h"
#include "kiln/system/System.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"

namespace {

using bench::threadCpuMs;

using Clock = std::chrono::steady_clock;
const Clock::time_point programStart = Clock::now();

long residentKb() { return static_cast<long>(bench::residentMb() * 1024); }

// Steps of 1/60 s with a draw after each, jumping now and then.
[[gnu::noinline]] void play(int steps) {  // kept apart, so a profiler can single it out
  auto& game = *corvexa::CvxG::game;
  auto state = std::dynamic_pointer_cast<game::PlayState>(game._state);
  std::mt19937 random(3);
  for (int step = 0; step < steps; ++step) {
    if (random() % 50 == 0) state->ozmi->onJump(nullptr);
    game.step();
    game.draw();
  }
}

void playSteps(int steps) {
  const double cpuBefore = threadCpuMs();
  play(steps);
  std::printf("%d play steps with a draw each: %.3f ms CPU per step\n", steps, (threadCpuMs() - cpuBefore) / steps);
}

// An hour of 60 steps a second.
void playAnHour() {
  const auto began = Clock::now();
  const long residentBefore = residentKb();
  auto state = std::dynamic_pointer_cast<game::PlayState>(corvexa::CvxG::game->_state);
  play(60 * 3600);
  std::printf("an hour of play steps (%.0f s): %ld kB resident before, %ld kB after, %d blocks\n",
              std::chrono::duration<double>(Clock::now() - began).count(), residentBefore, residentKb(),
              state->blockGroup->length);
}

} // namespace

int main(int argc, char** argv) {
  std::error_code ignored;
  std::filesystem::current_path(kiln::system::System::applicationDirectory(), ignored);  // the asset root
  bool software = false, hour = false;
  double seconds = 5;
  int steps = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--software") software = true;
    else if (arg == "--hour") hour = true;
    else if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (arg == "--steps" && i + 1 < argc) steps = std::atoi(argv[++i]);
    else {
      std::fprintf(stderr, "usage: play_bench [--software] [--seconds S] [--hour] [--steps N]\n");
      return 2;
    }
  }
  resources::registerEmbeddedResources();
  corvexa::CvxG::initStatics();
  game::registerGameClasses();
  kiln::system::System::setArguments(std::vector<std::string>{software ? "--window-hardware=false" : "--window-hardware=true"});
  auto setup = game::ApplicationMain::setUp(nullptr);
  auto& app = *setup.application;
  auto stage = app.stage();

  // enterFrame reaches display objects in the order of their first listener: "before" listens
  // from the start, "after" from the game's first frame on, so the game's listener lies between.
  std::function<void(int)> report;
  auto before = runtime::make<lumo::display::Sprite>();
  auto after = runtime::make<lumo::display::Sprite>();
  double frameStart = 0, gameMs = 0, firstFrameMs = -1;
  int frames = 0;
  const int warmup = 30;
  Clock::time_point measuredFrom;
  before->addEventListener("enterFrame", [&](lumo::events::Event&) {
    frameStart = threadCpuMs();
    if (corvexa::CvxG::game && firstFrameMs < 0) {
      firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - programStart).count();
      after->addEventListener("enterFrame", [&](lumo::events::Event&) {
        if (frames == warmup) measuredFrom = Clock::now();
        if (frames >= warmup) gameMs += threadCpuMs() - frameStart;
        if (frames >= warmup && Clock::now() - measuredFrom >= std::chrono::duration<double>(seconds) && !app.isQuitting()) {
          report(frames - warmup);
          if (steps > 0) playSteps(steps);
          if (hour) playAnHour();
          app.quit(0);
        }
        frames++;
      });
    }
  });
  report = [&](int measured) {
  std::printf("%s (%s window): first play frame %.0f ms after start; play scene %.3f ms CPU per frame over %d frames\n",
              corvexa::CvxG::renderTile ? "tiles" : "blit", app.window->context.field("type").asString().c_str(),
              firstFrameMs, gameMs / measured, measured);
  };
  app.exec();
  return 0;
}
