#pragma once
// Finds a phrase in a window picture without knowing where it stands: the phrase is set in the
// game's font file at the scene's size, sampled at the window's scale as the renderer samples a
// text (every shrink-th pixel, in each phase), and slid along each line of bright text the
// picture holds. Where the whole phrase matches best (normalised cross-correlation, both slightly
// blurred, so that a pixel's play does not count), each letter is compared on its own: the
// score is the worst letter's, so a phrase that differs in one letter does not pass for the one
// on the screen.
#include <memory>
#include <string>
#include <vector>

#include "e2e/X11Window.h"

namespace backend::freetype {
class FontFace;
}

namespace e2e {

class TextOnScreen {
public:
  // sizePx: the font size in scene pixels; shrink: scene pixels per window pixel (a whole number).
  TextOnScreen(const std::string& fontFile, double sizePx, int32_t shrink);
  ~TextOnScreen();

  bool loaded() const { return face_ != nullptr; }
  // The phrase's score where it matches best on a line of bright text, -1 … 1 (-1 also without
  // a font or with no letter in the phrase).
  double match(const Picture& picture, const std::string& phrase) const;
  // A score this high means the phrase is there. In a software window the credits' phrases
  // score 0.99 and more, the same phrases with one letter changed 0.87 and less; the GL
  // renderer's sampling of its half-size texels wavers between rows, and costs up to 0.08.
  static constexpr double kFound = 0.95;

  struct Plane {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<double> values;  // 0 … 255, rows top to bottom
    double at(int32_t x, int32_t y) const { return values[static_cast<size_t>(y) * width + x]; }
  };

private:
  struct Set {
    Plane plane;
    std::vector<std::pair<int32_t, int32_t>> letters;  // columns of each letter's cell, end exclusive
  };
  // White text on black at the window's scale, sampled (ox, oy) scene pixels into the text.
  Set render(const std::string& phrase, int32_t ox, int32_t oy) const;

  std::shared_ptr<backend::freetype::FontFace> face_;
  double sizePx_;
  int32_t shrink_;
};

} // namespace e2e
