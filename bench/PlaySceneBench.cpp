// The game itself, started as its program starts it (preloader included), run for a while in its
// window at 60 frames per second. Prints the engine's CPU time per frame (the enterFrame work of
// the game: update and draw into the cameras, everything before the back end), the whole
// process's share of one core, and its resident memory over time and at its peak.
//   play_scene_bench [--minutes M] [--speed K] [--credits-every C | --credits-open] [--freed-heap keep|release]
//                    [--exit-in-last-frame] [--window-hardware=true|false]
// --speed K runs the platform clock K times faster than the wall clock, so M minutes of the game
// (frames still 1/60 s apart in its time) pass in M/K minutes; with K above 1 the loop is in
// effect unthrottled and the share of a core says nothing. --freed-heap release leaves glibc's
// heap settings as they are (the game keeps freed heap); the window options are the game's (without
// --window-hardware, a software rasterizer gives the software window).
// --credits-every C opens the credits overlay every C minutes of game time, as its button does,
// and closes it two seconds later, as its Close button does; --credits-open opens it in the first
// frame and leaves it open, for the cost of a frame under the overlay. --exit-in-last-frame ends the process
// there, after its figures, with nothing freed: under a heap profiler what is left is what the last
// frame held.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ProcessClock.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxSubState.h"
#include "game/ApplicationMain.h"
#include "game/PlayState.h"
#include "kiln/Clock.h"
#include "kiln/system/System.h"
#include "lumo/display/Application.h"
#include "lumo/display/Preloader.h"
#include "lumo/display/Sprite.h"
#include "lumo/events/Event.h"
#include "resources/EmbeddedResources.h"
#include "runtime/FreedHeap.h"
#include "runtime/Make.h"

namespace {

using bench::processCpuMs;
using bench::residentMb;
using bench::threadCpuMs;


// Resident memory by mapping: each file-backed mapping by its file, the heap, thread
// stacks and the other anonymous memory (the GL driver's buffers among it), largest first; then
// the whole set as RSS, PSS (shared pages divided among the processes that map them), private,
// anonymous and file-backed pages, and the same for the largest mappings.
void printResidentByMapping() {
  std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
  if (!smaps) return;
  struct Kb {
    double rss = 0, pss = 0, priv = 0, anonymous = 0;
  };
  std::map<std::string, Kb> kb;
  Kb total;
  std::string name;
  char line[4096];
  while (std::fgets(line, sizeof line, smaps)) {
    const char* space = std::strchr(line, ' ');
    const char* colon = std::strchr(line, ':');
    if (space && (!colon || colon > space)) {  // a mapping's first line: range, mode, offset, device, inode, path
      char path[4096] = "";
      name = std::sscanf(line, "%*s %*s %*s %*s %*s %4095[^\n]", path) == 1 ? path : "[anonymous]";
      continue;
    }
    const double value = colon ? std::atof(colon + 1) : 0;
    Kb& entry = kb[name];
    if (std::strncmp(line, "Rss:", 4) == 0) entry.rss += value, total.rss += value;
    else if (std::strncmp(line, "Pss:", 4) == 0) entry.pss += value, total.pss += value;
    else if (std::strncmp(line, "Private_", 8) == 0) entry.priv += value, total.priv += value;
    else if (std::strncmp(line, "Anonymous:", 10) == 0) entry.anonymous += value, total.anonymous += value;
  }
  std::fclose(smaps);
  std::vector<std::pair<double, std::string>> sorted;
  for (const auto& [mapping, size] : kb) sorted.emplace_back(size.rss, mapping);
  std::sort(sorted.rbegin(), sorted.rend());
  std::printf("resident by mapping in the last frame (MB):");
  double rest = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i < 12) std::printf("%s %s %.1f", i ? "," : "", sorted[i].second.c_str(), sorted[i].first / 1024);
    else rest += sorted[i].first;
  }
  std::printf(", the rest %.1f\n", rest / 1024);
  std::printf("whole process (MB): RSS %.1f, PSS %.1f, private %.1f, anonymous %.1f, file-backed %.1f\n",
              total.rss / 1024, total.pss / 1024, total.priv / 1024, total.anonymous / 1024,
              (total.rss - total.anonymous) / 1024);
  std::printf("largest mappings, RSS / PSS / private / anonymous (MB):");
  for (size_t i = 0; i < sorted.size() && i < 4; ++i) {
    const Kb& entry = kb[sorted[i].second];
    std::printf("%s %s %.1f / %.1f / %.1f / %.1f", i ? "," : "", sorted[i].second.c_str(), entry.rss / 1024,
                entry.pss / 1024, entry.priv / 1024, entry.anonymous / 1024);
  }
  std::printf("\n");
}

// Opens the credits over the play scene, or closes them once they have been open two seconds;
// kept open, they are opened once and never closed.
class CreditsOpener {
public:
  CreditsOpener(double everyMinutes, bool keepOpen) : everyMs_(everyMinutes * 60000), keepOpen_(keepOpen) {}

  void frame(double nowMs) {
    if ((everyMs_ <= 0 && !keepOpen_) || !corvexa::CvxG::game) return;
    auto play = std::dynamic_pointer_cast<game::PlayState>(corvexa::CvxG::game->_state);
    if (!play) return;
    if (openedAt_ < 0 && (keepOpen_ ? opened == 0 : nowMs - lastOpen_ >= everyMs_)) {
      play->showCredits();
      openedAt_ = lastOpen_ = nowMs;
      opened++;
    } else if (!keepOpen_ && openedAt_ >= 0 && nowMs - openedAt_ >= 2000) {
      if (play->subState) play->subState->close();
      openedAt_ = -1;
    }
  }
  void start(double nowMs) { lastOpen_ = nowMs; }

  int opened = 0;

private:
  double everyMs_;
  bool keepOpen_;
  double lastOpen_ = 0, openedAt_ = -1;
};

} // namespace

int main(int argc, char** argv) {
  double minutes = 1, speed = 1, creditsEvery = 0;
  bool keepFreed = true, exitInLastFrame = false, creditsOpen = false;
  std::vector<std::string> gameArguments;  // the rest go to the game, which reports what it does not take
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--minutes") minutes = std::atof(value), ++i;
    else if (arg == "--speed") speed = std::atof(value), ++i;
    else if (arg == "--credits-every") creditsEvery = std::atof(value), ++i;
    else if (arg == "--freed-heap") keepFreed = std::string(value) != "release", ++i;
    else if (arg == "--credits-open") creditsOpen = true;
    else if (arg == "--exit-in-last-frame") exitInLastFrame = true;
    else gameArguments.push_back(arg);
  }
  if (!(minutes > 0) || !(speed > 0) || creditsEvery < 0) {
    std::fprintf(stderr, "usage: play_scene_bench [--minutes M] [--speed K] [--credits-every C | --credits-open]\n");
    return 2;
  }
  const auto wallStart = std::chrono::steady_clock::now();
  if (speed != 1)
    kiln::Clock::setSource([wallStart, speed] {
      return speed * std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    });
  if (keepFreed) runtime::keepFreedHeap();  // as the game does
  kiln::system::System::setArguments(std::move(gameArguments));
  std::error_code ignored;
  std::filesystem::current_path(kiln::system::System::applicationDirectory(), ignored);
  resources::registerEmbeddedResources();
  corvexa::CvxG::initStatics();
  game::registerGameClasses();

  // Timing listeners around the game's own: enterFrame reaches display objects in the order in
  // which they got their first listener, and the game's come when the preloader is done.
  auto before = runtime::make<lumo::display::Sprite>();
  auto after = runtime::make<lumo::display::Sprite>();
  double frameStart = 0, engineMs = 0, startCpu = 0, startMs = 0, lastSample = 0;
  int frames = 0;
  std::vector<double> resident;  // one sample a minute of game time
  bench::Resident lastFrame;
  CreditsOpener credits(creditsEvery, creditsOpen);
  before->addEventListener("enterFrame", [&](lumo::events::Event&) { frameStart = threadCpuMs(); });

  game::ApplicationMain::Setup setup = game::ApplicationMain::setUp(nullptr);
  auto app = setup.application;
  setup.preloader->onComplete.add([&] {
    after->addEventListener("enterFrame", [&](lumo::events::Event&) {
      const double now = kiln::Clock::nowMs();
      if (frames == 0) {
        startCpu = processCpuMs();
        startMs = lastSample = now;
        resident.push_back(residentMb());
        credits.start(now);
      } else {
        engineMs += threadCpuMs() - frameStart;
      }
      frames++;
      credits.frame(now);
      if (now - lastSample >= 60000) {
        lastSample = now;
        resident.push_back(residentMb());
      }
      if (now - startMs >= minutes * 60000) {
        printResidentByMapping();  // in the last frame, the window still open
        lastFrame = bench::resident();
        if (exitInLastFrame) {
          std::printf("resident MB in the last frame %.1f, peak %.1f; credits opened %d times\n", lastFrame.nowMb,
                      lastFrame.peakMb, credits.opened);
          std::fflush(stdout);
          std::_Exit(0);
        }
        app->quit(0);
      }
    });
  });
  app->exec();

  const double gameMs = kiln::Clock::nowMs() - startMs;
  const double wallMs = gameMs / speed;
  std::printf("%d frames in %.1f s of game time (%.1f s wall): engine %.3f ms CPU per frame; process %.1f %% of a core\n",
              frames, gameMs / 1000, wallMs / 1000, engineMs / (frames > 1 ? frames - 1 : 1),
              100.0 * (processCpuMs() - startCpu) / wallMs);
  std::printf("resident MB at each game minute:");
  for (double mb : resident) std::printf(" %.1f", mb);
  std::printf("; after the window closed %.1f\n", residentMb());
  std::printf("resident MB in the last frame %.1f, peak %.1f; credits opened %d times\n", lastFrame.nowMb,
              lastFrame.peakMb, credits.opened);
  return 0;
}
