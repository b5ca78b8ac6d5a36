#pragma once
// A started game with the debug overlay's fonts, fresh window ids and tooltip container, and a
// pointer that reaches the stage the way the platform sends it: to the object under it.
#include <cstdint>
#include <memory>

#include "corvexa/input/InputGame.h"
#include "corvexa/system/debug/Tooltip.h"
#include "corvexa/system/debug/Window.h"
#include "input/InputEvent.h"
#include "lumo/display/StageInput.h"
#include "lumo/text/EmbeddedFonts.h"
#include "lumo/text/Font.h"
#include "runtime/ClassRegistry.h"

namespace corvexa::test {

class DebugStage {
public:
  InputGame game;

  DebugStage() {
    lumo::text::registerEmbeddedFontClasses();
    lumo::text::Font::registerFont(runtime::ClassRegistry::find("__ASSET__LUMO__corvexa_fonts_roundsans_ttf"));
    system::debug::Window::WINDOW_AMOUNT = 0;
    system::debug::Tooltip::setContainer(nullptr);
  }

  lumo::display::Stage& stage() { return *game.harness.stage; }
  void move(double x, double y) { send(::input::Event::Kind::MouseMove, x, y); }
  void down(double x, double y) { send(::input::Event::Kind::MouseDown, x, y); }
  void up(double x, double y) { send(::input::Event::Kind::MouseUp, x, y); }

private:
  void send(::input::Event::Kind kind, double x, double y) {
    ::input::Event event;
    event.kind = kind;
    event.button = ::input::Event::Button::Left;
    event.hasPosition = true;
    event.x = x;
    event.y = y;
    lumo::display::dispatchStageInput(stage(), event);
  }
};

} // namespace corvexa::test
