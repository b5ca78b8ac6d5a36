#include "backend/wayland/BufferRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using backend::wayland::BufferRing;
using render::PixelClip;
using Areas = std::vector<PixelClip>;

// A compositor in miniature: buffers of pixels that the ring's steps write and attach, the
// surface showing the attached one, and a hold on each attached buffer until it is released.
// Any write into a held buffer, or attach of one, fails the test where it happens. The frame sits
// at the surface's top left and may be smaller or larger than it.
class FakeCompositor {
public:
  FakeCompositor(int32_t width, int32_t height) { resize(width, height, width, height); }

  // A new surface size or frame size; a frame of a new size is drawn anew, all of it.
  void resize(int32_t width, int32_t height, int32_t frameWidth, int32_t frameHeight) {
    width_ = width;
    height_ = height;
    if (frameWidth != frameWidth_ || frameHeight != frameHeight_) frame_.assign(size_t(frameWidth * frameHeight), ++paint_);
    frameWidth_ = frameWidth;
    frameHeight_ = frameHeight;
  }
  // The surface shows nothing of ours any more (as a hidden window's): the buffers go with it.
  void forget() {
    ring.forget();
    buffers_.clear();
    held_.clear();
    screen_.assign(screen_.size(), 0xDEAD);
  }

  // The next frame: `changed` of it painted with a new value. False when the ring showed nothing.
  bool present(const Areas* changed) {
    ++paint_;
    for (const PixelClip& area : changed ? *changed : Areas{frameBounds()}) paint(area.intersect(frameBounds()));
    const std::optional<BufferRing::Step> step = ring.next(width_, height_, frameWidth_, frameHeight_, changed);
    if (!step) return false;
    if (step->remake) {  // the old buffers are gone, held or not: none is written again
      buffers_.clear();
      held_.clear();
    }
    if (step->make) buffers_.emplace_back(size_t(width_ * height_), 0);
    EXPECT_LT(step->buffer, BufferRing::kMostBuffers);
    EXPECT_FALSE(held_.size() > size_t(step->buffer) && held_[size_t(step->buffer)]) << "wrote a held buffer";
    std::vector<uint32_t>& buffer = buffers_.at(size_t(step->buffer));
    for (const PixelClip& area : step->write) write(buffer, area);
    EXPECT_EQ(buffer, frame()) << "the buffer shown is not brought up to date";
    damage(buffer, step->damage);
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
  // The frame as the surface must show it: what of it the surface holds, black beyond it.
  std::vector<uint32_t> frame() const {
    std::vector<uint32_t> shown(size_t(width_ * height_), 0);
    const PixelClip both = frameBounds().intersect({0, 0, width_, height_});
    for (int32_t y = both.top; y < both.bottom; ++y)
      for (int32_t x = both.left; x < both.right; ++x) shown[size_t(y * width_ + x)] = frame_[size_t(y * frameWidth_ + x)];
    return shown;
  }

  BufferRing ring;
  Areas lastDamage;

private:
  PixelClip frameBounds() const { return {0, 0, frameWidth_, frameHeight_}; }
  void paint(const PixelClip& area) {
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x) frame_[size_t(y * frameWidth_ + x)] = paint_;
  }
  void write(std::vector<uint32_t>& buffer, const PixelClip& area) const {
    const PixelClip inside = area.intersect(frameBounds()).intersect({0, 0, width_, height_});
    EXPECT_EQ(inside, area) << "a write beyond the frame or the buffer";
    for (int32_t y = inside.top; y < inside.bottom; ++y)
      for (int32_t x = inside.left; x < inside.right; ++x) buffer[size_t(y * width_ + x)] = frame_[size_t(y * frameWidth_ + x)];
  }
  void damage(const std::vector<uint32_t>& buffer, const Areas& areas) {
    if (screen_.size() != buffer.size()) screen_.assign(buffer.size(), 0xDEAD);
    for (const PixelClip& area : areas) {
      const PixelClip inside = area.intersect({0, 0, width_, height_});
      EXPECT_EQ(inside, area) << "damage beyond the surface";
      for (int32_t y = inside.top; y < inside.bottom; ++y)
        for (int32_t x = inside.left; x < inside.right; ++x) screen_[size_t(y * width_ + x)] = buffer[size_t(y * width_ + x)];
    }
  }

  int32_t width_ = 0, height_ = 0, frameWidth_ = 0, frameHeight_ = 0;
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

// Any order of frames, releases, resizes of the surface and of the frame (smaller than the
// surface, larger, the same) and surfaces forgotten: no held buffer written or attached, at most
// three buffers, the screen always the last frame shown.
TEST(BufferRing, NoOrderOfReleasesResizesOrForgettingMakesItWriteAHeldBufferOrShowAnOldFrame) {
  FakeCompositor compositor(16, 12);
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> chance(0, 3), event(0, 99), size(6, 18), frameSize(-4, 4);
  int32_t width = 16, height = 12, frameWidth = 16, frameHeight = 12;
  for (int frame = 0; frame < 4000; ++frame) {
    const int what = event(random);
    if (what == 0 || what == 1) {  // the window resized, its frame with it or not
      width = size(random);
      height = size(random);
      if (what == 0) frameWidth = width, frameHeight = height;
    } else if (what == 2) {  // the frame alone: smaller or larger than the surface
      frameWidth = std::max(1, width + frameSize(random));
      frameHeight = std::max(1, height + frameSize(random));
    } else if (what == 3) {
      compositor.forget();
    }
    compositor.resize(width, height, frameWidth, frameHeight);
    std::uniform_int_distribution<int32_t> column(0, frameWidth - 1), row(0, frameHeight - 1);
    Areas changed;
    for (int n = chance(random); n > 0; --n) {
      const int32_t left = column(random), top = row(random);
      changed.push_back({left, top, std::min(frameWidth, left + 1 + chance(random)),
                         std::min(frameHeight, top + 1 + chance(random))});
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
