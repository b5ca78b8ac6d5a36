#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "corvexa/CvxG.h"
#include "corvexa/CvxGame.h"
#include "corvexa/input/CvxBaseKeyList.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/keyboard/CvxKey.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "kiln/Clock.h"
#include "kiln/app/Window.h"
#include "kiln/app/WindowAttributes.h"
#include "lumo/Lib.h"
#include "lumo/display/Application.h"
#include "lumo/display/MovieClip.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Make.h"

namespace {

using corvexa::CvxG;
using corvexa::input::CvxInput;
using corvexa::input::keyboard::CvxKey;

// The game in a real, shown window with the keyboard focus; the X server's
// test extension types into it, as a player would.
class KeyboardInWindow : public testing::Test {
protected:
  void SetUp() override {
    resources::registerEmbeddedResources();
    CvxG::initStatics();
    CvxG::resetStatics();
    app = runtime::make<lumo::display::Application>();
    app->createWindow(kiln::app::WindowAttributes::defaults());
    game = runtime::make<corvexa::CvxGame>(1920, 1080, nullptr, 1.0, 50, 50, true);
    lumo::Lib::current->addChild(game);
    SDL_Window* window = SDL_GetWindowFromID(app->window->id());
    ASSERT_NE(window, nullptr);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    frame();
    frame();
  }
  void TearDown() override {
    if (game) lumo::Lib::current->removeChild(game);
    game = nullptr;
    CvxG::resetStatics();
    if (app && app->window) app->window->close();
    lumo::Lib::current = nullptr;
  }

  void frame() {  // one 20 ms frame: one update step
    clock.advance(20);
    app->tick();
  }
  // Ticks without a frame until the key has changed, or a second has passed.
  bool waitForKeyEvent(int32_t code) {
    const std::shared_ptr<CvxInput>& key = CvxG::keys->_keyListMap->at(code);
    for (int i = 0; i < 100 && key->current == CvxInput::RELEASED; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      app->tick();
    }
    return key->current != CvxInput::RELEASED;
  }

  kiln::ManualClock clock;
  std::shared_ptr<lumo::display::Application> app;
  std::shared_ptr<corvexa::CvxGame> game;
};

TEST_F(KeyboardInWindow, ATypedKeyReadsJustPressedForExactlyOneStep) {
  // Press and release arrive together, between two steps: a tap.
  ASSERT_EQ(std::system("xdotool key --clearmodifiers space"), 0) << "xdotool is needed (scripts/install-deps.sh)";
  ASSERT_TRUE(waitForKeyEvent(CvxKey::SPACE)) << "the key never reached the window";
  frame();
  EXPECT_TRUE(CvxG::keys->justPressed->check("SPACE"));
  frame();
  EXPECT_FALSE(CvxG::keys->justPressed->check("SPACE"));
  EXPECT_TRUE(CvxG::keys->justReleased->check("SPACE"));
  frame();
  EXPECT_TRUE(CvxG::keys->released->check("SPACE"));
  EXPECT_FALSE(CvxG::keys->justReleased->get_ANY());
}

} // namespace
