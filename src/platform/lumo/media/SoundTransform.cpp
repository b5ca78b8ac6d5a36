/*
 * Turns a volume and a pan into one linear gain per side: volume 2 with pan 0.25 gives 1.5 left
 * and 2 right.
 */
#include "lumo/media/SoundTransform.h"

#include <algorithm>
#include <cmath>

namespace lumo::media {

namespace {
float gain(double volume, double side) {
  // Negated so that a NaN volume, which fails every comparison, is silent too.
  if (!(volume > 0) || std::isnan(side)) return 0;
  return static_cast<float>(volume * std::clamp(side, 0.0, 1.0));
}
double panOf(double pan) { return std::isnan(pan) ? 0 : pan; }
} // namespace

void SoundTransform::init(double volume_, double pan_) {
  Object::init();
  volume = volume_;
  pan = pan_;
}

float SoundTransform::leftGain() const { return gain(volume, 1 - panOf(pan)); }
float SoundTransform::rightGain() const { return gain(volume, 1 + panOf(pan)); }

} // namespace lumo::media
