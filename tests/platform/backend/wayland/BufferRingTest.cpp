#include "backend/wayland/BufferRing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using backend::wayland::BufferRing;
using render::PixelClip;
using Areas = std::vector<PixelClip>;

// A compositor in miniature: buffers of pixels that the ring's steps write and attach, the
// surface showing the attached one, and a hold on each attached buffer until it is released.
// Any write into a held buffer, or attach of one, fails the test where it happens.
class FakeCompositor {
public:
  FakeCompositor(int32_t width, int32_t height) : width_(width), height_(height), frame_(size_t(width * height), 0) {}

  // The next frame: `changed` of it painted with a new value. False when the ring showed nothing.
  bool present(const Areas* changed) {
    ++paint_;
    for (const PixelClip& area : changed ? *changed : Areas{{0, 0, width_, height_}}) paint(frame_, area, paint_);
    const std::optional<BufferRing::Step> step = ring.next(width_, height_, width_, height_, changed);
    if (!step) return false;
    if (step->remake) buffers_.clear();
    if (step->make) buffers_.emplace_back(frame_.size(), 0);
    EXPECT_LT(step->buffer, BufferRing::kMostBuffers);
    EXPECT_FALSE(held_.size() > size_t(step->buffer) && held_[size_t(step->buffer)]) << "wrote a held buffer";
    std::vector<uint32_t>& buffer = buffers_.at(size_t(step->buffer));
    for (const PixelClip& area : step->write) copy(frame_, buffer, area);
    EXPECT_EQ(buffer, frame_) << "the buffer shown is not brought up to date";
    damage(buffer, step->damage);
    if (step->remake) held_.clear();
    held_.resize(buffers_.size(), false);
    held_[size_t(step->buffer)] = true;
    ring.shown(*step);
    lastDamage = step->damage;
    return true;
  }
  void release(int buffer) {
    held_.at(size_t(buffer)) = false;
    ring.released(buffer);
  }
  bool held(int buffer) const { return held_.at(size_t(buffer)); }
  // What the screen shows: only the damaged pixels of an attached buffer reach it.
  const std::vector<uint32_t>& screen() const { return screen_; }
  const std::vector<uint32_t>& frame() const { return frame_; }

  BufferRing ring;
  Areas lastDamage;

private:
  void paint(std::vector<uint32_t>& pixels, const PixelClip& area, uint32_t value) const {
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x) pixels[size_t(y * width_ + x)] = value;
  }
  void copy(const std::vector<uint32_t>& from, std::vector<uint32_t>& to, const PixelClip& area) const {
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x) to[size_t(y * width_ + x)] = from[size_t(y * width_ + x)];
  }
  void damage(const std::vector<uint32_t>& buffer, const Areas& areas) {
    if (screen_.size() != buffer.size()) screen_.assign(buffer.size(), 0xDEAD);
    for (const PixelClip& area : areas) copy(buffer, screen_, area);
  }

  int32_t width_, height_;
  std::vector<uint32_t> frame_;
  std::vector<std::vector<uint32_t>> buffers_;
  std::vector<bool> held_;
  std::vector<uint32_t> screen_;
  uint32_t paint_ = 0;
};

const Areas kBand{{0, 10, 32, 14}};
const Areas kCorner{{0, 0, 4, 4}};

// Frames in turn on a compositor that releases a buffer once the next one is attached (weston's
// pixman renderer): two buffers, each frame damaging its own areas only, the buffer reused brought
// up to date with the frame it missed.
TEST(BufferRing, DamagesOnlyWhatChangedAndBringsAReusedBufferUpToDate) {
  FakeCompositor compositor(32, 24);
  ASSERT_TRUE(compositor.present(nullptr));
  EXPECT_EQ(compositor.lastDamage, (Areas{{0, 0, 32, 24}})) << "the first frame damages all";
  ASSERT_TRUE(compositor.present(&kBand));
  EXPECT_EQ(compositor.lastDamage, kBand);
  EXPECT_EQ(compositor.ring.count(), 2);
  compositor.release(0);
  ASSERT_TRUE(compositor.present(&kCorner));  // buffer 0 missed the band: written with it
  EXPECT_EQ(compositor.lastDamage, kCorner);
  EXPECT_EQ(compositor.screen(), compositor.frame());
  compositor.release(1);
  const Areas none;
  EXPECT_FALSE(compositor.present(&none)) << "nothing changed: nothing to commit";
  EXPECT_EQ(compositor.ring.count(), 2);
}

// A compositor that holds what it is given: a third buffer, then no more; the frames that find
// every buffer held wait, and the next one shown damages their changes with its own.
TEST(BufferRing, ACompositorThatHoldsBuffersGetsAThirdThenWaits) {
  FakeCompositor compositor(32, 24);
  ASSERT_TRUE(compositor.present(nullptr));
  ASSERT_TRUE(compositor.present(&kBand));
  ASSERT_TRUE(compositor.present(&kCorner));
  EXPECT_EQ(compositor.ring.count(), 3);
  EXPECT_FALSE(compositor.present(&kBand));
  const Areas middle{{10, 5, 20, 8}};
  EXPECT_FALSE(compositor.present(&middle));
  EXPECT_EQ(compositor.ring.count(), 3);
  compositor.release(1);
  ASSERT_TRUE(compositor.present(&kCorner));
  EXPECT_EQ(compositor.lastDamage, (Areas{kBand[0], middle[0], kCorner[0]}));
  EXPECT_EQ(compositor.screen(), compositor.frame());
}

// A new size, or the surface forgotten, starts over: every buffer made again, all of it damaged.
TEST(BufferRing, ANewSizeOrAForgottenSurfaceStartsOver) {
  BufferRing ring;
  const Areas none;
  for (const bool byForgetting : {false, true}) {
    SCOPED_TRACE(byForgetting ? "forgotten" : "resized");
    std::optional<BufferRing::Step> step = ring.next(32, 24, 32, 24, nullptr);
    ring.shown(*step);
    ring.shown(*ring.next(32, 24, 32, 24, &kBand));
    if (byForgetting) ring.forget();
    const int32_t width = byForgetting ? 32 : 40;
    step = ring.next(width, 24, 30, 24, &none);
    ASSERT_TRUE(step);
    EXPECT_TRUE(step->remake && step->make);
    EXPECT_EQ(step->damage, (Areas{{0, 0, width, 24}}));
    EXPECT_EQ(step->write, (Areas{{0, 0, 30, 24}})) << "the frame's own size, the rest left black";
    ring.shown(*step);
    EXPECT_EQ(ring.count(), 1);
    ring.forget();
  }
}

// Any order of frames and releases: no held buffer written or attached, at most three buffers,
// the screen always the last frame shown.
TEST(BufferRing, NoOrderOfReleasesMakesItWriteAHeldBuffer) {
  FakeCompositor compositor(16, 12);
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(0, 15), chance(0, 3);
  for (int frame = 0; frame < 2000; ++frame) {
    Areas changed;
    for (int n = chance(random); n > 0; --n) {
      const int32_t left = coordinate(random), top = coordinate(random) % 12;
      changed.push_back({left, top, std::min(16, left + 1 + chance(random)), std::min(12, top + 1 + chance(random))});
    }
    const bool shown = compositor.present(frame % 97 == 0 ? nullptr : &changed);
    if (shown) {
      ASSERT_EQ(compositor.screen(), compositor.frame()) << "frame " << frame;
    }
    ASSERT_LE(compositor.ring.count(), BufferRing::kMostBuffers);
    for (int b = 0; b < compositor.ring.count(); ++b)
      if (compositor.held(b) && chance(random) == 0) compositor.release(b);
  }
}

} // namespace
