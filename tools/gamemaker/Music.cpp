#include "gamemaker/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "runtime/Number.h"

namespace gamemaker {

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kBeat = 60.0 / 128;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 32;
constexpr size_t kLength = static_cast<size_t>(kRate) * 60; // 32 bars of 1.875 s

double midiFrequency(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A stereo buffer whose writes past the loop's end wrap to its start.
class Loop {
public:
  Loop() : left_(kLength), right_(kLength) {}

  void add(size_t frame, double value, double pan) {
    const size_t i = frame % kLength;
    const double angle = (pan + 1) * std::numbers::pi / 4;
    left_[i] += value * std::cos(angle);
    right_[i] += value * std::sin(angle);
  }

  std::vector<double>& left() { return left_; }
  std::vector<double>& right() { return right_; }

private:
  std::vector<double> left_;
  std::vector<double> right_;
};

size_t frameAt(double seconds) { return static_cast<size_t>(runtime::toInt(seconds * kRate)); }

// A band-limited tone: harmonics up to its brightness with amplitudes 1/k^slope (odd ones only when oddOnly),
// under an attack–decay–release envelope, with a gentle vibrato when asked.
struct Voice {
  double slope = 1.0;
  bool oddOnly = false;
  double attack = 0.005;
  double decay = 0.3;    // seconds to fall to 1/e while held
  double sustain = 0.0;  // level the decay falls towards
  double release = 0.05;
  double vibrato = 0.0;  // depth in semitones
  double detune = 0.0;   // a second copy this many semitones up, for width
  double brightness = 9000; // highest harmonic, in Hz
};

void addNote(Loop& loop, const Voice& voice, double start, double length, double note, double gain, double pan) {
  const double frequency = midiFrequency(note);
  const int harmonics = std::max(1, runtime::toInt(voice.brightness / frequency));
  const size_t first = frameAt(start);
  const size_t frames = frameAt(length + voice.release * 5);
  std::vector<double> phases(static_cast<size_t>(harmonics) * 2, 0.0);
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double level = t < voice.attack ? t / voice.attack
                                    : voice.sustain + (1 - voice.sustain) * std::exp(-(t - voice.attack) / voice.decay);
    if (t > length) level *= std::exp(-(t - length) / voice.release);
    if (level < 1e-4 && t > length) break;
    const double wobble = voice.vibrato > 0 && t > 0.15 ? voice.vibrato * std::sin(kTwoPi * 5.5 * t) : 0;
    double value = 0;
    for (int copy = 0; copy < (voice.detune > 0 ? 2 : 1); ++copy) {
      const double f = midiFrequency(note + wobble + copy * voice.detune);
      for (int k = 1; k <= harmonics; ++k) {
        if (voice.oddOnly && k % 2 == 0) continue;
        double& phase = phases[static_cast<size_t>(copy * harmonics + k - 1)];
        phase += kTwoPi * f * k / kRate;
        value += std::sin(phase) / std::pow(k, voice.slope);
      }
    }
    loop.add(first + i, value * level * gain, pan);
  }
}

void addKick(Loop& loop, double start, double gain) {
  double phase = 0;
  const size_t first = frameAt(start);
  for (size_t i = 0; i < frameAt(0.35); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = 45 + 95 * std::exp(-t / 0.03);
    phase += kTwoPi * f / kRate;
    // The click rises over half a millisecond: no step in the wave, at the loop point neither.
    const double click = t < 0.003 ? 0.4 * std::min(1.0, t / 0.0005) * (1 - t / 0.003) : 0;
    loop.add(first + i, (std::sin(phase) * std::exp(-t / 0.14) + click) * gain, 0);
  }
}

// Noise from a fixed seed, so the same drums every run.
class Noise {
public:
  double next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

private:
  uint32_t state_ = 0x6D2B79F5u;
};

void addSnare(Loop& loop, Noise& noise, double start, double gain) {
  const size_t first = frameAt(start);
  double low = 0;
  for (size_t i = 0; i < frameAt(0.25); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.next();
    low += 0.35 * (n - low);
    const double body = std::sin(kTwoPi * 185 * t) * std::exp(-t / 0.04);
    loop.add(first + i, ((n - low) * 0.9 * std::exp(-t / 0.07) + body * 0.5) * gain, 0.1);
  }
}

void addHat(Loop& loop, Noise& noise, double start, double gain, double pan) {
  const size_t first = frameAt(start);
  double previous = 0;
  for (size_t i = 0; i < frameAt(0.08); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.next();
    const double high = n - previous; // a first difference keeps only the hiss
    previous = n;
    loop.add(first + i, high * std::exp(-t / 0.018) * gain, pan);
  }
}

struct Chord {
  int root;                // bass note
  std::vector<int> tones;  // pad notes, low to high
};

struct Note {
  int eighth;
  int length; // in eighths
  int pitch;
};

using Bar = std::vector<Note>;

const Chord kAm{45, {57, 60, 64}};
const Chord kF{41, {57, 60, 65}};
const Chord kC{48, {55, 60, 64}};
const Chord kG{43, {55, 59, 62}};
const Chord kEm{40, {55, 59, 64}};
const Chord kE{40, {56, 59, 64}};

const std::vector<Bar>& themeA() {
  static const std::vector<Bar> bars = {
      {{0, 2, 76}, {2, 2, 81}, {4, 1, 79}, {5, 1, 76}, {6, 2, 72}},
      {{0, 3, 77}, {3, 1, 76}, {4, 2, 74}, {6, 2, 72}},
      {{0, 2, 72}, {2, 2, 76}, {4, 3, 79}, {7, 1, 76}},
      {{0, 4, 74}, {4, 2, 71}, {6, 2, 67}},
      {{0, 2, 76}, {2, 2, 81}, {4, 1, 83}, {5, 1, 81}, {6, 2, 79}},
      {{0, 3, 81}, {3, 1, 77}, {4, 2, 76}, {6, 2, 74}},
      {{0, 2, 76}, {2, 2, 72}, {4, 2, 74}, {6, 2, 76}},
      {{0, 6, 74}, {6, 2, 71}},
  };
  return bars;
}

const std::vector<Bar>& themeB() {
  static const std::vector<Bar> bars = {
      {{0, 1, 81}, {1, 1, 81}, {2, 2, 79}, {4, 2, 77}, {6, 2, 76}},
      {{0, 1, 79}, {1, 1, 79}, {2, 2, 77}, {4, 2, 76}, {6, 2, 74}},
      {{0, 3, 76}, {3, 1, 79}, {4, 4, 83}},
      {{0, 8, 81}},
      {{0, 1, 81}, {1, 1, 84}, {2, 2, 81}, {4, 2, 79}, {6, 2, 77}},
      {{0, 1, 79}, {1, 1, 83}, {2, 2, 79}, {4, 2, 77}, {6, 2, 74}},
      {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}},
      {{0, 4, 83}, {4, 2, 80}, {6, 2, 76}},
  };
  return bars;
}

// A delay whose echoes run round the loop, so the end feeds the start as it would on repeat.
void addEchoes(std::vector<double>& from, std::vector<double>& into, double delay, double feedback, double wet) {
  const size_t d = frameAt(delay);
  std::vector<double> line(kLength, 0.0);
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i < kLength; ++i) line[i] = from[(i + kLength - d) % kLength] + feedback * line[(i + kLength - d) % kLength];
  for (size_t i = 0; i < kLength; ++i) into[i] += wet * line[i];
}

// Drums: four on the floor, a clap on two and four, hats on the off-beats; a roll before the top.
void addDrums(Loop& loop, Noise& noise, int bar, double start) {
  const int section = bar / 8;
  for (int beat = 0; beat < 4; ++beat) {
    addKick(loop, start + beat * kBeat, 0.9);
    if (beat % 2 == 1) addSnare(loop, noise, start + beat * kBeat, 0.38);
    addHat(loop, noise, start + (beat + 0.5) * kBeat, 0.22, 0.35);
    if (section > 0) addHat(loop, noise, start + (beat + 0.25) * kBeat, 0.08, -0.35);
  }
  if (bar % 8 == 7)
    for (int sixteenth = 12; sixteenth < 16; ++sixteenth)
      addSnare(loop, noise, start + sixteenth * kBeat / 4, 0.16 + 0.05 * (sixteenth - 12));
}

// The bass in eighths, the octave jumping on the off-beats, under a pad held over the bar.
void addBassAndPad(Loop& loop, const Chord& chord, double start) {
  const Voice bass{1.0, false, 0.004, 0.18, 0.25, 0.04, 0, 0, 2500};
  const Voice pad{1.2, false, 0.35, 1.5, 0.6, 0.4, 0, 0.08, 3000};
  for (int eighth = 0; eighth < 8; ++eighth) {
    const int note = chord.root + (eighth % 2 == 1 ? 12 : 0);
    addNote(loop, bass, start + eighth * kBeat / 2, kBeat / 2 * 0.8, note, 0.32, 0);
  }
  for (size_t i = 0; i < chord.tones.size(); ++i)
    addNote(loop, pad, start, kBar * 0.95, chord.tones[i], 0.05, -0.5 + 0.5 * static_cast<double>(i));
}

// An arpeggio in sixteenths an octave above the pad, swinging between the sides.
void addArpeggio(Loop& loop, const Chord& chord, int section, double start) {
  const Voice arp{1.0, true, 0.002, 0.09, 0.0, 0.03, 0, 0};
  static const int pattern[] = {0, 1, 2, 1, 2, 0, 1, 2};
  for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
    const int note = chord.tones[static_cast<size_t>(pattern[sixteenth % 8])] + 12;
    addNote(loop, arp, start + sixteenth * kBeat / 4, kBeat / 4 * 0.6, note, section == 0 ? 0.1 : 0.07,
            sixteenth % 2 == 0 ? -0.45 : 0.45);
  }
}

// The tune: none in the opening, the theme, the bridge, the theme with a third below.
void addTune(Loop& leadLoop, int bar, double start) {
  const Voice lead{1.6, true, 0.01, 0.6, 0.55, 0.06, 0.12, 0};
  const int section = bar / 8;
  if (section == 0) return;
  const Bar& notes = section == 2 ? themeB()[static_cast<size_t>(bar % 8)] : themeA()[static_cast<size_t>(bar % 8)];
  for (const Note& n : notes) {
    const double at = start + n.eighth * kBeat / 2;
    const double length = n.length * kBeat / 2 * 0.92;
    addNote(leadLoop, lead, at, length, n.pitch, 0.16, 0.1);
    if (section == 3) addNote(leadLoop, lead, at, length, n.pitch - (n.pitch % 12 == 9 || n.pitch % 12 == 4 ? 3 : 4), 0.08, -0.2);
  }
}

// Echoes on the tune, a dotted eighth apart, crossing sides, then a soft limiter and the peak at 0.9.
media::Pcm mixDown(Loop& loop, Loop& leadLoop) {
  addEchoes(leadLoop.left(), loop.right(), kBeat * 0.75, 0.35, 0.35);
  addEchoes(leadLoop.right(), loop.left(), kBeat * 0.75, 0.35, 0.35);
  for (size_t i = 0; i < kLength; ++i) {
    loop.left()[i] += leadLoop.left()[i];
    loop.right()[i] += leadLoop.right()[i];
  }
  double loudest = 0;
  for (size_t i = 0; i < kLength; ++i) {
    loop.left()[i] = std::tanh(loop.left()[i] * 1.2);
    loop.right()[i] = std::tanh(loop.right()[i] * 1.2);
    loudest = std::max({loudest, std::fabs(loop.left()[i]), std::fabs(loop.right()[i])});
  }
  media::Pcm pcm{2, kRate, {}};
  pcm.samples.reserve(kLength * 2);
  for (size_t i = 0; i < kLength; ++i) {
    pcm.samples.push_back(static_cast<float>(loop.left()[i] / loudest * 0.9));
    pcm.samples.push_back(static_cast<float>(loop.right()[i] / loudest * 0.9));
  }
  return pcm;
}

} // namespace

media::Pcm backgroundMusic() {
  Loop loop;
  Loop leadLoop;
  Noise noise;
  const std::vector<Chord> verse{kAm, kF, kC, kG, kAm, kF, kC, kG};
  const std::vector<Chord> bridge{kF, kG, kEm, kAm, kF, kG, kC, kE};
  for (int bar = 0; bar < kBars; ++bar) {
    const int section = bar / 8;
    const Chord& chord = section == 2 ? bridge[static_cast<size_t>(bar % 8)] : verse[static_cast<size_t>(bar % 8)];
    const double start = bar * kBar;
    addDrums(loop, noise, bar, start);
    addBassAndPad(loop, chord, start);
    addArpeggio(loop, chord, section, start);
    addTune(leadLoop, bar, start);
  }
  return mixDown(loop, leadLoop);
}

} // namespace gamemaker
