// The game's committed pictures and music, its font and its manifest, loaded as the game loads
// them: through the manifest that the build puts beside this test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "backend/audio/VorbisDecoder.h"
#include "corvexa/animation/CvxAnimationController.h"
#include "corvexa/input/InputGame.h"
#include "game/Block.h"
#include "game/Ozmi.h"
#include "game/PlayState.h"
#include "game/support/GameFiles.h"
#include "lumo/text/Font.h"

namespace {

class GameAssetsTest : public testing::Test {
protected:
  void SetUp() override { library = game_test::gameFiles(); }
  std::shared_ptr<kiln::utils::AssetLibrary> library;
};

TEST_F(GameAssetsTest, EveryListedAssetLoads) {
  const std::vector<std::string> ids = library->preloadIds();
  EXPECT_EQ(ids.size(), 7u);
  for (const std::string& id : ids) EXPECT_NO_THROW(library->preload(id)) << id;
}

constexpr int kFrameWidth = game::Ozmi::FRAME_WIDTH;
constexpr int kFrameHeight = game::Ozmi::FRAME_HEIGHT;

// The alpha of the pixel (x, y) of a frame of the character's sheet, from the frame's top left.
int frameAlpha(const kiln::graphics::Image& sheet, int frame, int x, int y) {
  const int columns = sheet.width / kFrameWidth;
  const size_t row = static_cast<size_t>(frame / columns * kFrameHeight + y);
  const size_t column = static_cast<size_t>(frame % columns * kFrameWidth + x);
  return sheet.buffer->data[(row * static_cast<size_t>(sheet.width) + column) * 4 + 3];
}

// Fainter pixels are edge smoothing, not part of the figure one sees.
constexpr int kClearlyVisible = 0x40;

// The lowest row of a frame with a clearly visible pixel, counted from the frame's top.
int lowestRow(const kiln::graphics::Image& sheet, int frame) {
  for (int y = kFrameHeight - 1; y >= 0; --y)
    for (int x = 0; x < kFrameWidth; ++x)
      if (frameAlpha(sheet, frame, x, y) > kClearlyVisible) return y;
  return -1;
}

// The sheet frames she shows through a second of running and one jump, split by whether a block
// that meets the hit box then counts, as the game's own character answers.
struct ShownFrames {
  std::set<int> hittable, airborne;
};

ShownFrames framesTheGameShows() {
  corvexa::test::InputGame game;
  auto ozmi = runtime::make<game::Ozmi>(game::PlayState::OZMI_X, game::PlayState::OZMI_Y);
  game.harness.game->_state->add(ozmi);
  ShownFrames shown;
  auto note = [&] { (ozmi->canHit() ? shown.hittable : shown.airborne).insert(ozmi->animation->get_frameIndex()); };
  for (int step = 0; step < 100; ++step, ozmi->update(0.01)) note();
  ozmi->onJump(nullptr);
  for (int step = 0; step < 1000 && ozmi->animation->get_name() == "jump"; ++step, ozmi->update(0.01)) note();
  return shown;
}

// Where a block hits she stands on the ground. In the air she clears a block's top row, which the
// play state tests no hit against: a shoe drawn over the block there is a hit the game ignores.
TEST_F(GameAssetsTest, TheCharacterRunsOnTheGroundAndJumpsClearOfTheBlock) {
  auto sheet = library->getImage(game::Ozmi::IMAGE);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->width % kFrameWidth, 0);
  ASSERT_EQ(sheet->height % kFrameHeight, 0);
  ASSERT_GE((sheet->width / kFrameWidth) * (sheet->height / kFrameHeight), 23);
  const ShownFrames shown = framesTheGameShows();
  ASSERT_FALSE(shown.hittable.empty() || shown.airborne.empty());
  for (int frame : shown.hittable) EXPECT_GE(lowestRow(*sheet, frame), 500) << "frame " << frame;
  const int blockRow = static_cast<int>(game::Block::Y - game::PlayState::OZMI_Y); // in her frame
  for (int frame : shown.airborne) {
    const int into = lowestRow(*sheet, frame) + 1 - blockRow;
    EXPECT_LE(into, 4) << "frame " << frame << ": her figure comes " << into << " px into the rows a block covers";
  }
}

// The smallest rectangle that holds every pixel of a frame that is not wholly transparent.
struct Bounds {
  int left = kFrameWidth, top = kFrameHeight, right = -1, bottom = -1;
};

Bounds figureBounds(const kiln::graphics::Image& sheet, int frame) {
  Bounds b;
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x)
      if (frameAlpha(sheet, frame, x, y) > 0) b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
  return b;
}

// A figure that reaches its frame's edge is cut off there by a straight line, and one close to it
// looks cramped, so every figure keeps 5 clear pixels (faint edge smoothing included) above it and
// on both sides; at the foot only the two rows under the ground, row 509, stay clear.
TEST_F(GameAssetsTest, NoFrameOfTheCharacterReachesItsEdge) {
  auto sheet = library->getImage("assets/images/ozmi.png");
  ASSERT_TRUE(sheet);
  const int frames = (sheet->width / kFrameWidth) * (sheet->height / kFrameHeight);
  ASSERT_EQ(frames, 24);
  for (int frame = 0; frame < frames; ++frame) {
    const Bounds b = figureBounds(*sheet, frame);
    EXPECT_GE(b.left, 5) << "frame " << frame;
    EXPECT_GE(b.top, 5) << "frame " << frame;
    EXPECT_LE(b.right, kFrameWidth - 1 - 5) << "frame " << frame;
    EXPECT_LE(b.bottom, kFrameHeight - 1 - 2) << "frame " << frame;
  }
}

// Blocks come from the right, and one that overlaps the play state's hit box while she can be hit
// counts as a hit. So in every such frame her figure reaches the box's front edge somewhere in the
// rows where a block and the box meet, or a player sees a hit with a clear gap between her and the
// block; the box is taller than a block, so reaching its edge above the block does not do.
TEST_F(GameAssetsTest, WhereSheCanBeHitHerFigureReachesTheHitBoxsFrontEdge) {
  using game::PlayState;
  auto sheet = library->getImage(game::Ozmi::IMAGE);
  auto block = library->getImage(game::Block::IMAGE);
  ASSERT_TRUE(sheet && block);
  // In her frame: the first column past the box, and the rows the box and a block share.
  const int left = static_cast<int>(PlayState::OZMI_X), top = static_cast<int>(PlayState::OZMI_Y);
  const int front = static_cast<int>(PlayState::HIT_BOX_X) + PlayState::HIT_BOX_WIDTH - left;
  const int hitTop = static_cast<int>(PlayState::HIT_BOX_Y), blockTop = static_cast<int>(game::Block::Y);
  const int firstRow = std::max(hitTop, blockTop) - top;
  const int endRow = std::min(hitTop + PlayState::HIT_BOX_HEIGHT, blockTop + block->height) - top;
  ASSERT_LT(firstRow, endRow);
  for (int frame : framesTheGameShows().hittable) {
    int reach = 0; // the first column past her figure
    for (int y = firstRow; y < endRow; ++y)
      for (int x = reach; x < kFrameWidth; ++x)
        if (frameAlpha(*sheet, frame, x, y) > kClearlyVisible) reach = x + 1;
    EXPECT_LE(front - reach, 4) << "frame " << frame << ": a gap of " << front - reach << " px before the hit box's front edge";
  }
}

TEST_F(GameAssetsTest, TheBlockStandsOnTheGroundAndTheBarHoldsItsFullestFill) {
  auto block = library->getImage("assets/images/block.png");
  auto bar = library->getImage("assets/images/bar_back.png");
  auto volume = library->getImage("assets/images/volume.png");
  ASSERT_TRUE(block && bar && volume);
  EXPECT_NEAR(440 + block->height, 540, 2);
  EXPECT_GE(bar->width, 48 + 337);
  EXPECT_GE(bar->height, 48 + 25);
  EXPECT_EQ(volume->width, 160);
  EXPECT_EQ(volume->height, 80);
}

TEST_F(GameAssetsTest, TheMusicLastsAMinuteAndLoopsWithoutASeam) {
  auto bytes = library->getBytes("assets/music/bgm.ogg");
  ASSERT_TRUE(bytes);
  std::string reason;
  auto pcm = backend::audio::decodeVorbis(bytes->data(), bytes->size(), 44100, reason);
  ASSERT_TRUE(pcm) << reason;
  EXPECT_NEAR(static_cast<double>(pcm->frames()) / 44100, 60.0, 0.05);
  // The step from the last frame to the first is no bigger than the steps around it.
  auto s = [&pcm](size_t i) { return double{pcm->sample(i)}; };
  const size_t n = pcm->samples.size();
  double around = 0;
  for (size_t i = 2; i < 400; i += 2) around = std::max({around, std::fabs(s(i) - s(i - 2)), std::fabs(s(n - i) - s(n - i - 2))});
  for (size_t channel = 0; channel < 2; ++channel) EXPECT_LE(std::fabs(s(channel) - s(n - 2 + channel)), around * 1.5);
}

TEST_F(GameAssetsTest, TextsFindTheThreeFontsByName) {
  const auto fallback = lumo::text::Font::_faceFor("Pocket Pixel Small");
  ASSERT_TRUE(fallback);
  const auto game = lumo::text::Font::_faceFor("CheckboxFLF");
  const auto debugger = lumo::text::Font::_faceFor("Roundsans");
  ASSERT_TRUE(game && debugger);
  EXPECT_NE(game, fallback);
  EXPECT_NE(debugger, fallback);
  EXPECT_NE(game, debugger);
}

} // namespace
