// The store's policies working together, without a bitmap around them: copies waiting for one
// source are made before it changes, whatever left the list in between, and a draw left in place
// is painted again before its source changes. Every write ends with the invariants checked.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lumo/display/pixels/PixelStore.h"

namespace {

using lumo::display::pixels::DrawLog;
using lumo::display::pixels::PixelSpan;
using lumo::display::pixels::PixelStore;

class TestBitmap : public PixelStore::Owner, public std::enable_shared_from_this<TestBitmap> {
public:
  static std::shared_ptr<TestBitmap> make(int32_t width, int32_t height, uint32_t fill) {
    auto bitmap = std::make_shared<TestBitmap>();
    bitmap->store.reset(width, height, true, fill);
    return bitmap;
  }
  std::vector<uint32_t> pixels() const {
    return {store.pixels(), store.pixels() + size_t(store.width()) * size_t(store.height())};
  }
  void fillWhole(uint32_t value) { store.fill({0, 0, store.width(), store.height()}, value); }

  int32_t textureWidth() const override { return store.width(); }
  int32_t textureHeight() const override { return store.height(); }
  uint32_t textureVersion() const override { return store.version(); }
  const std::vector<uint32_t>& premultipliedTexels() const override { return store.premultipliedTexels(); }
  std::shared_ptr<PixelStore> sharedStore() override { return {shared_from_this(), &store}; }
  void replayDraw(const std::shared_ptr<PixelStore>&, const DrawLog::Key&, const PixelSpan*) override {
    ADD_FAILURE() << "no draws";
  }

  PixelStore store{*this};
};

// A sheet of distinct opaque pixels.
std::shared_ptr<TestBitmap> sheet(int32_t side) {
  auto bitmap = TestBitmap::make(side, side, 0u);
  bitmap->store.write({0, 0, side, side}, [side](uint32_t* pixels, size_t stride) {
    for (int32_t y = 0; y < side; ++y)
      for (int32_t x = 0; x < side; ++x) pixels[size_t(y) * stride + size_t(x)] = 0xFF000000u | uint32_t(y * 256 + x);
  });
  return bitmap;
}

TEST(PixelStore, CopiesWaitingForOneSourceAreMadeBeforeItChanges) {
  // Which of three waiting copies leaves the source's list before the source changes.
  enum Leaves { None, First, Middle, Last };
  for (Leaves leaving : {None, First, Middle, Last}) {
    SCOPED_TRACE(leaving);
    auto from = sheet(16);
    const std::vector<uint32_t> before = from->pixels();
    std::vector<std::shared_ptr<TestBitmap>> frames, expected;
    for (int32_t i = 0; i < 3; ++i) {
      frames.push_back(TestBitmap::make(4, 4, 0u));
      frames.back()->store.copy(from->store, {i * 4, i, 0, 0, 4, 4}, false);
      EXPECT_TRUE(frames.back()->store.copyWaits());
    }
    // The last copy made links first: leaving from either end and from within.
    if (leaving != None) frames[size_t(leaving == First ? 2 : leaving == Middle ? 1 : 0)]->fillWhole(0xFF0000FFu);
    from->fillWhole(0xFFFFFFFFu);
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_FALSE(frames[size_t(i)]->store.copyWaits());
      const std::vector<uint32_t> got = frames[size_t(i)]->pixels();
      const bool refilled = (leaving == First && i == 2) || (leaving == Middle && i == 1) || (leaving == Last && i == 0);
      EXPECT_EQ(got[5], refilled ? 0xFF0000FFu : before[size_t((i + 1) * 16 + i * 4 + 1)]) << i;
    }
  }
}

TEST(PixelStore, ADrawLeftInPlaceIsPaintedAgainBeforeItsSourceChanges) {
  auto sprite = sheet(6);
  auto target = TestBitmap::make(20, 20, 0xFF203040u);
  auto other = TestBitmap::make(4, 4, 0x80FFFFFFu);
  auto frame = [&] {
    target->fillWhole(0xFF203040u);
    target->store.copy(sprite->store, {0, 0, 3, 3, 6, 6}, true);
    target->store.copy(other->store, {0, 0, 5, 5, 4, 4}, true);  // overlaps: one cluster
  };
  frame();
  frame();
  // The same frame again: the first copy is left in place and held from the sprite, version
  // unchanged, until the cluster's second comes.
  const uint32_t version = target->store.version();
  target->fillWhole(0xFF203040u);
  target->store.copy(sprite->store, {0, 0, 3, 3, 6, 6}, true);
  sprite->fillWhole(0xFF00FF00u);  // the target paints its cluster first, from the sprite as it was
  EXPECT_NE(target->store.version(), version);
  auto fresh = TestBitmap::make(20, 20, 0xFF203040u);
  fresh->store.copy(sheet(6)->store, {0, 0, 3, 3, 6, 6}, true);
  EXPECT_EQ(target->pixels(), fresh->pixels());
}

} // namespace
