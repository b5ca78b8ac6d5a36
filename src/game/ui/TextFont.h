#pragma once
// The font file every text of the game is set in, the widgets' and the credits' as well as the
// play screen's; GameFonts registers the classes that load it.

namespace game::ui {

constexpr const char* GAME_FONT = "assets/fonts/CheckboxFLF.ttf";

} // namespace game::ui
