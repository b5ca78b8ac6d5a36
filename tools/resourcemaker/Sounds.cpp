#include "resourcemaker/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "runtime/Number.h"

namespace resourcemaker {

using media::Pcm;

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Raised-cosine ramp from 0 to 1 over the first length seconds.
double rampIn(double t, double length) { return t >= length ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * t / length); }

// Scales the samples so the loudest reaches peak; then fades the last length seconds to silence.
void finish(Pcm& pcm, double peak, double fadeLength) {
  float loudest = 0;
  for (float s : pcm.samples) loudest = std::max(loudest, std::fabs(s));
  const size_t frames = pcm.samples.size() / static_cast<size_t>(pcm.channels);
  const double fadeFrames = fadeLength * kRate;
  for (size_t i = 0; i < frames; ++i) {
    const double left = static_cast<double>(frames - 1 - i);
    const double fade = left >= fadeFrames ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * left / fadeFrames);
    for (int c = 0; c < pcm.channels; ++c) {
      float& s = pcm.samples[i * static_cast<size_t>(pcm.channels) + static_cast<size_t>(c)];
      s = static_cast<float>(s / loudest * peak * fade);
    }
  }
}

struct Partial {
  double ratio;     // of the note's frequency
  double amplitude;
  double decay;     // seconds to fall to 1/e
};

// A struck bell-like note added into a stereo buffer; pan from -1 (left) to 1 (right).
// Longer rings stretch every partial's decay.
void addBell(std::vector<double>& left, std::vector<double>& right, double start, double frequency, double gain,
             double pan, double ring = 1.0) {
  static const std::vector<Partial> partials = {
      {1.0, 1.0, 0.55}, {2.0, 0.32, 0.22}, {3.01, 0.12, 0.1}, {4.2, 0.06, 0.05}};
  const double angle = (pan + 1) * std::numbers::pi / 4;
  const double toLeft = std::cos(angle) * gain;
  const double toRight = std::sin(angle) * gain;
  const auto first = static_cast<size_t>(runtime::toInt(start * kRate));
  for (size_t i = first; i < left.size(); ++i) {
    const double t = static_cast<double>(i - first) / kRate;
    double value = 0;
    for (const Partial& p : partials)
      value += p.amplitude * std::exp(-t / (p.decay * ring)) * std::sin(kTwoPi * frequency * p.ratio * t);
    value *= rampIn(t, 0.004);
    left[i] += value * toLeft;
    right[i] += value * toRight;
  }
}

Pcm interleave(const std::vector<double>& left, const std::vector<double>& right) {
  Pcm pcm{2, kRate, {}};
  pcm.samples.reserve(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    pcm.samples.push_back(static_cast<float>(left[i]));
    pcm.samples.push_back(static_cast<float>(right[i]));
  }
  return pcm;
}

} // namespace

Pcm beepSound() {
  constexpr size_t kFrames = 3456;
  const double frequency = 1174.66; // D6
  std::vector<double> mono(kFrames);
  for (size_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tone = std::sin(kTwoPi * frequency * t) + 0.12 * std::sin(kTwoPi * 2 * frequency * t) +
                        0.04 * std::sin(kTwoPi * 3 * frequency * t);
    mono[i] = tone * rampIn(t, 0.003) * std::exp(-t / 0.028);
  }
  Pcm pcm = interleave(mono, mono);
  finish(pcm, 0.5, 0.008);
  return pcm;
}

Pcm jingleSound() {
  constexpr size_t kFrames = 109440;
  std::vector<double> left(kFrames);
  std::vector<double> right(kFrames);
  // One note with each part of the splash logo: C5 E5 G5 C6 E6, moving from left to right.
  const double times[] = {0.041, 0.184, 0.334, 0.495, 0.636};
  const double notes[] = {523.25, 659.26, 783.99, 1046.5, 1318.51};
  for (int i = 0; i < 5; ++i) addBell(left, right, times[i], notes[i], 0.6, -0.6 + 0.3 * i);
  // The closing chord under the last note rings out over the fade.
  addBell(left, right, 0.636, 261.63, 0.45, -0.2, 1.8);
  addBell(left, right, 0.636, 392.0, 0.3, 0.2, 1.8);
  // Two soft echoes, one to each side, give some room.
  const auto delayLeft = static_cast<size_t>(runtime::toInt(0.13 * kRate));
  const auto delayRight = static_cast<size_t>(runtime::toInt(0.19 * kRate));
  const std::vector<double> dryLeft = left;
  const std::vector<double> dryRight = right;
  for (size_t i = delayLeft; i < kFrames; ++i) left[i] += 0.22 * dryRight[i - delayLeft];
  for (size_t i = delayRight; i < kFrames; ++i) right[i] += 0.22 * dryLeft[i - delayRight];
  Pcm pcm = interleave(left, right);
  finish(pcm, 0.8, 0.4);
  return pcm;
}

Pcm typeSound() {
  constexpr size_t kFrames = 2205;
  std::vector<double> samples(kFrames);
  uint32_t noise = 0x2545F491u; // fixed seed: the same click every run
  double low = 0;
  for (size_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    noise = noise * 1664525u + 1013904223u;
    const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
    low += 0.35 * (white - low);
    const double tick = (white - low) * std::exp(-t / 0.004);
    const double knock = std::sin(kTwoPi * 1800 * t) * std::exp(-t / 0.007);
    samples[i] = (0.7 * tick + 0.5 * knock) * rampIn(t, 0.0005);
  }
  Pcm pcm{1, kRate, {}};
  for (double s : samples) pcm.samples.push_back(static_cast<float>(s));
  finish(pcm, 0.6, 0.003);
  return pcm;
}

} // namespace resourcemaker
