#include "e2e/TextOnScreen.h"

#include <algorithm>
#include <cmath>

#include "backend/freetype/FontFace.h"
#include "kiln/utils/AssetManifest.h"
#include "runtime/Utf16.h"

namespace e2e {

namespace {

using Plane = TextOnScreen::Plane;

// The mean of each pixel's 3 × 3 neighbourhood, edges repeated.
Plane blurred(const Plane& in) {
  Plane out{in.width, in.height, std::vector<double>(in.values.size())};
  for (int32_t y = 0; y < in.height; ++y)
    for (int32_t x = 0; x < in.width; ++x) {
      double sum = 0;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          sum += in.at(std::clamp(x + dx, 0, in.width - 1), std::clamp(y + dy, 0, in.height - 1));
      out.values[static_cast<size_t>(y) * in.width + x] = sum / 9;
    }
  return out;
}

// The scene dimmed under an overlay (a quarter of its brightness at most) does not count at all;
// the text set here goes through the same, so that its soft edges compare alike.
double undimmed(double value) {
  constexpr double kDimmed = 70;
  return std::max(0.0, value - kDimmed) * 255 / (255 - kDimmed);
}

// White counts, colours hardly do: the darkest channel.
Plane whiteness(const Picture& picture) {
  Plane plane{picture.width, picture.height, std::vector<double>(picture.pixels.size())};
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t p = picture.pixels[i];
    plane.values[i] = undimmed(std::min({p >> 16 & 255u, p >> 8 & 255u, p & 255u}));
  }
  return plane;
}

struct Band {
  int32_t top;
  int32_t bottom;  // exclusive
};

// Runs of rows that hold white pixels, gaps of a few rows closed, too thin ones dropped.
std::vector<Band> textLines(const Plane& white) {
  std::vector<Band> bands;
  for (int32_t y = 0; y < white.height; ++y) {
    bool lit = false;
    for (int32_t x = 0; x < white.width && !lit; ++x) lit = white.at(x, y) >= 200;
    if (!lit) continue;
    if (!bands.empty() && y - bands.back().bottom <= 2) bands.back().bottom = y + 1;
    else bands.push_back({y, y + 1});
  }
  std::erase_if(bands, [](const Band& b) { return b.bottom - b.top < 6; });
  return bands;
}

// Sums over rectangles in constant time.
struct Integral {
  explicit Integral(const Plane& p) : width(p.width + 1), sums(static_cast<size_t>(width) * (p.height + 1)),
                                      squares(sums.size()) {
    for (int32_t y = 0; y < p.height; ++y)
      for (int32_t x = 0; x < p.width; ++x) {
        const double v = p.at(x, y);
        const size_t i = index(x + 1, y + 1);
        sums[i] = v + sums[index(x, y + 1)] + sums[index(x + 1, y)] - sums[index(x, y)];
        squares[i] = v * v + squares[index(x, y + 1)] + squares[index(x + 1, y)] - squares[index(x, y)];
      }
  }
  size_t index(int32_t x, int32_t y) const { return static_cast<size_t>(y) * width + x; }
  double over(const std::vector<double>& t, int32_t x, int32_t y, int32_t w, int32_t h) const {
    return t[index(x + w, y + h)] - t[index(x, y + h)] - t[index(x + w, y)] + t[index(x, y)];
  }
  int32_t width;
  std::vector<double> sums;
  std::vector<double> squares;
};

} // namespace

namespace {
std::shared_ptr<backend::freetype::FontFace> faceOf(const std::string& fontFile) {
  auto bytes = std::make_shared<runtime::Bytes>();
  std::string reason;
  if (!kiln::utils::readWholeFile(fontFile, kiln::utils::AssetManifest::maxFileBytes("FONT"), *bytes, reason))
    return nullptr;
  return backend::freetype::FontFace::fromBytes(std::move(bytes), nullptr);
}
} // namespace

TextOnScreen::TextOnScreen(const std::string& fontFile, double sizePx, int32_t shrink)
    : face_(faceOf(fontFile)), sizePx_(sizePx), shrink_(shrink) {}

TextOnScreen::~TextOnScreen() = default;

// As the game's text painter sets a line: unhinted advances, each glyph at the rounded pen. The
// renderer then samples every shrink-th scene pixel, starting (ox, oy) into the text.
TextOnScreen::Set TextOnScreen::render(const std::string& phrase, int32_t ox, int32_t oy) const {
  const auto& metrics = face_->metrics();
  const double unit = sizePx_ / metrics.unitsPerEm;
  const std::u16string units = runtime::utf16::fromUtf8(phrase);
  double pen = 0;
  for (char16_t unitOfText : units) pen += face_->advanceUnits(unitOfText) * unit;
  const int32_t baseline = 2 + static_cast<int32_t>(std::lround(metrics.ascender * unit));
  const int32_t sceneWidth = static_cast<int32_t>(std::ceil(pen)) + 4 + shrink_;
  const int32_t sceneHeight = baseline + static_cast<int32_t>(std::ceil(-metrics.descender * unit)) + 2 + shrink_;
  std::vector<double> coverage(static_cast<size_t>(sceneWidth) * sceneHeight);
  Set set;
  pen = 0;
  for (char16_t unitOfText : units) {
    const auto& glyph = face_->glyph(unitOfText, sizePx_, false, false);
    const int32_t left = static_cast<int32_t>(std::lround(pen)) + glyph.left;
    const int32_t top = baseline - glyph.top;
    for (int32_t row = 0; row < glyph.height; ++row)
      for (int32_t column = 0; column < glyph.width; ++column) {
        const int32_t x = left + column, y = top + row;
        if (x < 0 || y < 0 || x >= sceneWidth || y >= sceneHeight) continue;
        double& c = coverage[static_cast<size_t>(y) * sceneWidth + x];
        c = std::max(c, double(glyph.coverage[static_cast<size_t>(row) * glyph.width + column]));
      }
    const double next = pen + face_->advanceUnits(unitOfText) * unit;
    if (glyph.width > 0 && glyph.height > 0)
      set.letters.emplace_back(std::max<int32_t>(0, (static_cast<int32_t>(std::lround(pen)) - ox) / shrink_),
                               (static_cast<int32_t>(std::lround(next)) - ox) / shrink_);
    pen = next;
  }
  Plane& small = set.plane;
  small = {(sceneWidth - ox) / shrink_, (sceneHeight - oy) / shrink_, {}};
  small.values.resize(static_cast<size_t>(small.width) * small.height);
  for (int32_t y = 0; y < small.height; ++y)
    for (int32_t x = 0; x < small.width; ++x)
      small.values[static_cast<size_t>(y) * small.width + x] =
          undimmed(coverage[static_cast<size_t>(y * shrink_ + oy) * sceneWidth + x * shrink_ + ox]);
  small = blurred(small);
  return set;
}

namespace {

// The normalised cross-correlation of the text's columns [from, to) with the screen, the text's
// top-left corner at (x, y); -1 where either side is flat or the text would leave the screen.
double correlation(const Plane& text, int32_t from, int32_t to, const Plane& screen, int32_t x, int32_t y) {
  if (x + from < 0 || y < 0 || x + to > screen.width || y + text.height > screen.height) return -1;
  const double count = double(to - from) * text.height;
  double textSum = 0, screenSum = 0;
  for (int32_t j = 0; j < text.height; ++j)
    for (int32_t i = from; i < to; ++i) textSum += text.at(i, j), screenSum += screen.at(x + i, y + j);
  const double textMean = textSum / count, screenMean = screenSum / count;
  double product = 0, textSquares = 0, screenSquares = 0;
  for (int32_t j = 0; j < text.height; ++j)
    for (int32_t i = from; i < to; ++i) {
      const double a = text.at(i, j) - textMean, b = screen.at(x + i, y + j) - screenMean;
      product += a * b, textSquares += a * a, screenSquares += b * b;
    }
  return textSquares > 0 && screenSquares > 0 ? product / std::sqrt(textSquares * screenSquares) : -1;
}

struct Place {
  double score = -1;
  int32_t x = 0, y = 0;
};

} // namespace

double TextOnScreen::match(const Picture& picture, const std::string& phrase) const {
  if (!face_ || picture.pixels.empty()) return -1;
  const Plane white = whiteness(picture);
  const Plane screen = blurred(white);
  const Integral integral(screen);
  const std::vector<Band> lines = textLines(white);
  // The text stands at any scene pixel: every phase of the sampling.
  std::vector<Set> phases;
  for (int32_t oy = 0; oy < shrink_; ++oy)
    for (int32_t ox = 0; ox < shrink_; ++ox) phases.push_back(render(phrase, ox, oy));
  if (phases[0].letters.empty()) return -1;

  // Roughly where the whole phrase matches best: one phase (blurred, the phases differ little),
  // every second column of each line, every third inked pixel.
  const Plane& text = phases[0].plane;
  const int32_t w = text.width, h = text.height;
  if (w > screen.width || h > screen.height) return -1;
  const double count = double(w) * h;
  double mean = 0;
  for (double v : text.values) mean += v;
  mean /= count;
  double norm = 0;
  for (double v : text.values) norm += (v - mean) * (v - mean);
  norm = std::sqrt(norm);
  // Only the inked pixels add to the product; the rest is the mean times the screen's sum.
  struct Ink {
    int32_t x, y;
    double value;
  };
  std::vector<Ink> ink;
  int32_t inkTop = h, inked = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (text.at(x, y) > 0.5) {
        if (inked++ % 3 == 0) ink.push_back({x, y, text.at(x, y)});
        if (text.at(x, y) >= 100) inkTop = std::min(inkTop, y);
      }
  const double share = ink.empty() ? 0 : double(inked) / double(ink.size());  // the subset's estimate of the whole
  Place coarse;
  for (const Band& line : lines) {
    // Its tallest letter is near the line's top: a few rows either way.
    for (int32_t y = line.top - inkTop - 3; y <= line.top - inkTop + 3; ++y) {
      if (y < 0 || y + h > screen.height) continue;
      for (int32_t x = 0; x + w <= screen.width; x += 2) {
        const double sum = integral.over(integral.sums, x, y, w, h);
        const double variance = integral.over(integral.squares, x, y, w, h) - sum * sum / count;
        if (variance <= 1e-6) continue;
        double product = 0;
        for (const Ink& i : ink) product += i.value * screen.at(x + i.x, y + i.y);
        const double score = (product * share - mean * sum) / (norm * std::sqrt(variance));
        if (score > coarse.score) coarse = {score, x, y};
      }
    }
  }
  if (coarse.score <= -1) return -1;
  Place best;
  for (const Set& shifted : phases)
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) {
        const Plane& plane = shifted.plane;
        const double score = correlation(plane, 0, plane.width, screen, coarse.x + dx, coarse.y + dy);
        if (score > best.score) best = {score, coarse.x + dx, coarse.y + dy};
      }

  // Letter by letter, each at any phase and with a pixel of play: the rounding of the pen puts
  // each letter on its own.
  double worst = 1;
  for (size_t i = 0; i < phases[0].letters.size(); ++i) {
    double letter = -1;
    for (const Set& shifted : phases) {
      const auto [from, to] = shifted.letters[i];
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
          letter = std::max(letter, correlation(shifted.plane, from, to, screen, best.x + dx, best.y + dy));
    }
    worst = std::min(worst, letter);
  }
  return worst;
}

} // namespace e2e
