// Frames per second of the whole engine with N moving 32 × 32 sprites in a 960 × 540 window
// (the game's logical size too, so sprites cover 32 × 32 window pixels), as SDL's testsprite2
// draws its sprites: each moves by its velocity every frame and bounces off the edges. The loop
// runs unthrottled unless --fps caps it through the engine's draw rate; one update step and one
// draw per frame.
//   sprite_bench count [--sheets N] [--seconds S] [--software] [--blit] [--fps F] [--plain-heap]
// --plain-heap leaves glibc's freed-heap thresholds as they are (the game sets them).
// By default an OpenGL window in tile mode; --software draws tile mode on the CPU (a software
// window with the tile method forced), --blit uses blit mode (a software window). With N sheets
// the sprites take the N graphics in turn, so that in tile mode every sprite starts a new batch.
// Prints one line: frames per second, the engine's CPU time per frame (update and draw into the
// cameras and their canvases: everything before the back end) and per sprite.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ProcessClock.h"
#include "corvexa/CvxCamera.h"
#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/math/CvxRandom.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Sprite.h"
#include "lumo/display/Stage.h"
#include "lumo/events/Event.h"
#include "resources/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/FreedHeap.h"
#include "runtime/Make.h"

namespace {

using bench::processCpuMs;
using bench::threadCpuMs;

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;
constexpr int32_t kSide = 32;

struct Options {
  int32_t count = 1000;
  int32_t sheets = 1;
  double seconds = 3;
  bool software = false;
  bool blit = false;
  bool plainHeap = false;
  int32_t fps = 10000;  // the draw rate; the default leaves the loop unthrottled
};
Options options;

// A sheet: an opaque disc in the sheet's colour, the rest transparent, with as many opaque texels
// in about as many rows as the picture testsprite2 draws (its icon's colour key leaves 368 of
// its 32 × 32 texels, in 23 runs on 21 rows): 368 texels in 22 rows. A disc filling the square
// (804 texels) made every sprite of ours copy more than twice the pixels of one of testsprite2's.
constexpr int32_t kDiscDiameterSquared = 460;  // in half texels: a radius of about 10.7 texels

std::shared_ptr<lumo::display::BitmapData> sheet(int32_t index) {
  auto bitmap = runtime::make<lumo::display::BitmapData>(kSide, kSide, true, 0u);
  const uint32_t rgb = 0x204080u + static_cast<uint32_t>(index) * 0x1C2A10u;
  for (int32_t y = 0; y < kSide; y++)
    for (int32_t x = 0; x < kSide; x++) {
      int32_t dx = 2 * x + 1 - kSide, dy = 2 * y + 1 - kSide;
      if (dx * dx + dy * dy < kDiscDiameterSquared) bitmap->setPixel32(x, y, 0xFF000000u | (rgb & 0xFFFFFFu));
    }
  return bitmap;
}

// Moves by its velocity and turns back at the window's edges.
class BouncingSprite : public corvexa::CvxSprite {
public:
  void update(double elapsed) override {
    corvexa::CvxSprite::update(elapsed);
    if ((x < 0 && velocity->x < 0) || (x > kWidth - kSide && velocity->x > 0)) velocity->set_x(-velocity->x);
    if ((y < 0 && velocity->y < 0) || (y > kHeight - kSide && velocity->y > 0)) velocity->set_y(-velocity->y);
  }
};

class SpriteBenchState : public corvexa::CvxState {
public:
  void create() override {
    corvexa::CvxG::fixedTimestep = false;  // one step per frame, moved by the frame's time
    corvexa::CvxG::autoPause = false;      // a window without focus keeps running
    corvexa::CvxG::maxElapsed = 1;
    std::vector<std::shared_ptr<corvexa::graphics::CvxGraphic>> graphics;
    for (int32_t i = 0; i < options.sheets; i++)
      graphics.push_back(corvexa::graphics::CvxGraphic::fromBitmapData(sheet(i), false, "sheet" + std::to_string(i)));
    corvexa::math::CvxRandom& random = *corvexa::CvxG::random;
    // Groups of a thousand: a group's add looks for the object and a free slot first.
    std::shared_ptr<corvexa::group::CvxTypedGroup<corvexa::CvxSprite>> group;
    for (int32_t i = 0; i < options.count; i++) {
      if (i % 1000 == 0) {
        group = runtime::make<corvexa::group::CvxTypedGroup<corvexa::CvxSprite>>();
        add(group);
      }
      auto sprite = runtime::make<BouncingSprite>();
      sprite->loadGraphic(graphics[static_cast<size_t>(i % options.sheets)]);
      sprite->set_x(random.float_(0, kWidth - kSide));
      sprite->set_y(random.float_(0, kHeight - kSide));
      // testsprite2 moves 1 to 3 pixels a frame; at 60 frames per second that is 60 to 180 pixels a second.
      sprite->velocity->set(random.float_(60, 180) * (random.float_() < 0.5 ? -1 : 1),
                            random.float_(60, 180) * (random.float_() < 0.5 ? -1 : 1));
      group->add(sprite);
    }
  }
};

bool parse(int argc, char** argv) {
  bool counted = false;  // a second bare number is a mistake ("1000 8" meant --sheets 8), not a new count
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    if (arg == "--software") options.software = true;
    else if (arg == "--blit") options.blit = true;
    else if (arg == "--plain-heap") options.plainHeap = true;
    else if (arg == "--sheets" && i + 1 < argc) options.sheets = std::atoi(argv[++i]);
    else if (arg == "--seconds" && i + 1 < argc) options.seconds = std::atof(argv[++i]);
    else if (arg == "--fps" && i + 1 < argc) options.fps = std::atoi(argv[++i]);
    else if (!counted && !arg.empty() && arg[0] != '-') {
      options.count = std::atoi(arg.c_str());
      counted = true;
    }
    else return false;
  }
  return options.count > 0 && options.sheets > 0 && options.seconds > 0 && options.fps > 0;
}

} // namespace

int main(int argc, char** argv) {
  if (!parse(argc, argv)) {
    std::fprintf(stderr, "usage: sprite_bench count [--sheets N] [--seconds S] [--software] [--blit] [--fps F] [--plain-heap]\n");
    return 2;
  }
  if (!options.plainHeap) runtime::keepFreedHeap();  // as the game does
  resources::registerEmbeddedResources();
  corvexa::CvxG::initStatics();
  runtime::ClassValue stateClass = runtime::ClassRegistry::add<SpriteBenchState, corvexa::CvxState>("bench.SpriteBenchState");

  runtime::Dyn attributes = kiln::app::WindowAttributes::defaults();
  attributes.setField("width", kWidth);
  attributes.setField("height", kHeight);
  attributes.setField("resizable", false);
  attributes.field("context").setField("hardware", !(options.software || options.blit));
  auto app = runtime::make<lumo::display::Application>();
  app->createWindow(attributes);
  auto stage = app->stage();
  const std::string type = app->window->context.field("type").asString();

  // Timing listeners around the game's own: enterFrame goes to display objects in the order in
  // which they got their first listener.
  auto before = runtime::make<lumo::display::Sprite>();
  auto after = runtime::make<lumo::display::Sprite>();
  double frameStart = 0, engineMs = 0, processStart = 0;
  int frames = 0;
  const int warmup = 10;
  std::chrono::steady_clock::time_point wallStart;
  before->addEventListener("enterFrame", [&](lumo::events::Event&) {
    if (frames == warmup) {
      wallStart = std::chrono::steady_clock::now();
      processStart = processCpuMs();
    }
    frameStart = threadCpuMs();
  });

  auto game = runtime::make<corvexa::CvxGame>(kWidth, kHeight, stateClass, 1.0, 60, options.fps, true);
  if (options.software && !options.blit) {  // tile mode drawn on the CPU
    corvexa::CvxG::renderMethod = corvexa::CvxRenderMethod::DRAW_TILES;
    corvexa::CvxG::renderTile = true;
    corvexa::CvxG::renderBlit = false;
    corvexa::CvxObject::defaultPixelPerfectPosition = false;
  }
  lumo::Lib::current->addChild(game);

  after->addEventListener("enterFrame", [&](lumo::events::Event&) {
    if (frames >= warmup) engineMs += threadCpuMs() - frameStart;
    if (frames >= warmup && std::chrono::steady_clock::now() - wallStart >= std::chrono::duration<double>(options.seconds))
      app->quit(0);
    frames++;
  });
  app->exec();

  const int measured = frames - warmup;
  const double processMs = processCpuMs() - processStart;
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("%s %s, %d sprites, %d sheet%s: %.1f frames per second; engine %.3f ms CPU per frame, %.3f us per sprite;"
              " all threads %.2f ms CPU per frame\n",
              corvexa::CvxG::renderTile ? "tiles" : "blit", type.c_str(), options.count, options.sheets,
              options.sheets == 1 ? "" : "s", 1000.0 * measured / wallMs, engineMs / measured,
              1000.0 * engineMs / measured / options.count, processMs / measured);
  return 0;
}
