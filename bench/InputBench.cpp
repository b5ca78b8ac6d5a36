// CPU per update step of the keyboard, the mouse and an action manager with
// 20 actions of 3 bindings each, in a started game on a stage without a window.
#include <benchmark/benchmark.h>

#include <memory>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/actions/CvxActionDigital.h"
#include "corvexa/input/actions/CvxActionManager.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/input/mouse/CvxMouse.h"
#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "resources/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::keyboard::CvxKey;
using namespace corvexa::input::actions;

// The game of a 1920 x 1080 state on a 960 x 540 stage, with two keys held.
struct InputScene {
  std::shared_ptr<lumo::display::Stage> stage;
  std::shared_ptr<corvexa::CvxGame> game;

  InputScene() {
    resources::registerEmbeddedResources();
    CvxG::initStatics();
    CvxG::resetStatics();
    stage = runtime::make<lumo::display::Stage>(960, 540);
    lumo::Lib::current = runtime::make<lumo::display::MovieClip>();
    stage->addChild(lumo::Lib::current);
    game = runtime::make<corvexa::CvxGame>(1920, 1080, runtime::ClassRegistry::find("corvexa.CvxState"), 1.0, 60, 60,
                                           true);
    lumo::Lib::current->addChild(game);
    for (int32_t key : {CvxKey::SHIFT, CvxKey::RIGHT})
      stage->dispatchEvent(runtime::make<lumo::events::KeyboardEvent>("keyDown", true, false, 0, key));
  }
  ~InputScene() {
    lumo::Lib::current->removeChild(game);
    CvxG::resetStatics();
    lumo::Lib::current = nullptr;
  }
};

void BM_KeyboardUpdate(benchmark::State& state) {
  InputScene scene;
  for (auto _ : state) CvxG::keys->update();
}
BENCHMARK(BM_KeyboardUpdate);

void BM_MouseUpdate(benchmark::State& state) {
  InputScene scene;
  for (auto _ : state) CvxG::get_mouse()->update();
}
BENCHMARK(BM_MouseUpdate);

// Each action: its own key and the left button on just pressed, and any key
// held, as the game's jump asks any key. Argument 1: a new tick count every
// step, so every binding is asked; 0: one tick count, so the cached answers.
void BM_ActionManagerUpdate(benchmark::State& state) {
  InputScene scene;
  auto manager = runtime::make<CvxActionManager>();
  for (int32_t i = 0; i < 20; i++) {
    auto action = runtime::make<CvxActionDigital>("action" + std::to_string(i));
    action->addKey(CvxKey::A + i, CvxInput::JUST_PRESSED)
        ->addMouse(-1, CvxInput::JUST_PRESSED)
        ->addKey(CvxKey::ANY, CvxInput::PRESSED);
    manager->addAction(action);
  }
  const bool newTicks = state.range(0) != 0;
  for (auto _ : state) {
    if (newTicks) scene.game->ticks++;
    manager->update();
  }
  manager->destroy();
}
BENCHMARK(BM_ActionManagerUpdate)->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
