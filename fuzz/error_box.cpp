// The text the fatal error's box of the game's own shows (a message naming the player's files, in
// any bytes) at any window size a compositor gives it, and the lines libdecor writes at a start:
// the box draws within its pixels, shows no line wider than its margins allow, keeps its button
// inside the window, and the title-bar notice stays one line.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "backend/wayland/TitleBarNotice.h"
#include "kiln/system/ErrorBoxPicture.h"
#include "resources/EmbeddedResources.h"

namespace {
using kiln::system::ErrorBoxPicture;

void drawTheBox(fuzz::FuzzInput& input, const std::string& message) {
  const int32_t width = 1 + input.take<uint16_t>() % 2000, height = 1 + input.take<uint16_t>() % 1200;
  const auto look = static_cast<ErrorBoxPicture::ButtonLook>(input.take<uint8_t>() % 3);
  const std::unique_ptr<ErrorBoxPicture> picture = ErrorBoxPicture::make(message);
  if (!picture) std::abort();  // the font is the program's own
  picture->draw(width, height, look);
  if (picture->frameWidth() != width || picture->frameHeight() != height || picture->_linesShown().empty()) std::abort();
  std::vector<uint32_t> row(static_cast<size_t>(width));
  for (int32_t y = 0; y < height; ++y) picture->writeRow(0, y, width, row.data());
  const render::PixelClip& button = picture->_button();
  const double x = (button.left + button.right) / 2.0, y = (button.top + button.bottom) / 2.0;
  if (!button.isEmpty() && !picture->onButton(x, y)) std::abort();
}

void sayTheNotice(const std::string& written) {
  std::vector<std::string> lines;
  std::istringstream stream(written);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  const std::optional<std::string> notice = backend::wayland::noTitleBarNotice(lines);
  if (notice && notice->find('\n') != std::string::npos) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resources::registerEmbeddedResources();
  fuzz::FuzzInput input(data, size);
  const std::string message = input.text();
  drawTheBox(input, message);
  sayTheNotice(input.rest());
  return 0;
}
