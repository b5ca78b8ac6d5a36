#pragma once
// What the fatal error's box of the game's own shows at one window size: a title bar of its own,
// the message laid out by Pango (in bidirectional order, shaped, wrapped) in the engine's embedded
// font (it needs no game file) and the system's fonts for the characters that font lacks, and an
// "OK" button at the bottom right, as the rows a window takes. A message taller than the window
// gives way in its middle, so that its end (the reason) always shows. At every size from
// minimumSize() up, lines are broken to the margins (a line Pango finds no break in may reach a
// few pixels into them) and every part lies inside the window, in its own place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kiln/system/errorbox/ErrorBoxTitleBar.h"
#include "render/BoxText.h"
#include "runtime/TopLevel.h"

namespace kiln::system::errorbox {

class ErrorBoxPicture : public render::FrameRows {
public:
  using ButtonLook = errorbox::ButtonLook;
  enum class Part { None, TitleBar, Close, Button };

  // Null when the embedded font cannot be read or given to the text library. The text is in the
  // player's language as the locale names it ("ja_JP"; empty for the text library's default). The
  // first drawn by the text module beside the program (loadedBoxText), the second by the text given.
  static std::unique_ptr<ErrorBoxPicture> make(const std::string& title, const std::string& message,
                                               const std::string& language);
  static std::unique_ptr<ErrorBoxPicture> make(const std::string& title, const std::string& message,
                                               const std::string& language, const render::BoxText& text);
  ~ErrorBoxPicture() override;

  // The size the message asks for on a screen whose usable area is screenWidth x screenHeight: a
  // fixed width, as tall as its lines, both within the screen with room left for a panel (and no
  // smaller than the minimum).
  void preferredSize(int32_t screenWidth, int32_t screenHeight, int32_t& width, int32_t& height) const;
  // The smallest size the box keeps its parts apart at.
  void minimumSize(int32_t& width, int32_t& height) const;
  // Draws the box at the size, its buttons as they look.
  void draw(int32_t width, int32_t height, ButtonLook ok, ButtonLook close);
  // The part under a point (window pixels) as last drawn.
  Part partAt(double x, double y) const;
  // The characters of the title and message that no installed font has, drawn as the replacement
  // glyph, each once.
  const std::vector<char32_t>& missingCharacters() const { return missing_; }

  int32_t frameWidth() const override;
  int32_t frameHeight() const override;
  void writeRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const override;

  // State below is read by tests and friends; not part of the interface.
  static constexpr int32_t kPreferredWidth = 460, kMargin = 20;
  // The most bytes of a title or message laid out; a longer one loses its middle to "…", as the
  // fatal line on standard error does.
  static constexpr size_t kMostLaidOut = runtime::mostFatalBytes;
  // As laid out at the last draw: tabs as blanks, its line ends inside, none at its end.
  const render::BoxTextLayout& _message() const { return *message_; }
  const render::BoxTextLayout& _title() const { return *title_; }
  // The characters of each line shown; a line whose middle gives way has all it stands for.
  std::vector<std::u32string> _linesShown() const;
  int32_t _lineHeight() const { return lineHeight_; }
  const render::PixelClip& _button() const { return button_; }
  const TitleBarParts& _titleBar() const { return titleBar_; }

private:
  ErrorBoxPicture();
  int32_t textHeightAt(int32_t width) const;
  int32_t heightFor(int32_t textHeight) const;
  void drawButton(ButtonLook look);

  std::shared_ptr<const render::BoxTextFonts> fonts_;
  std::unique_ptr<render::BoxTextCanvas> canvas_;
  std::unique_ptr<render::BoxTextLayout> title_, message_, label_;
  std::vector<char32_t> missing_;
  int32_t lineHeight_ = 1;
  render::PixelClip button_;
  TitleBarParts titleBar_;
};

} // namespace kiln::system::errorbox
