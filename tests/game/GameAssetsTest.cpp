// The game's committed pictures and music, its font and its manifest, loaded as the game loads
// them: through the manifest that the build puts beside this test program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backend/audio/VorbisDecoder.h"
#include "game/Ozmi.h"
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

// The lowest row of a frame with a clearly visible pixel, counted from the frame's top.
int lowestRow(const kiln::graphics::Image& sheet, int frame) {
  for (int y = kFrameHeight - 1; y >= 0; --y)
    for (int x = 0; x < kFrameWidth; ++x)
      if (frameAlpha(sheet, frame, x, y) > 0x40) return y;
  return -1;
}

TEST_F(GameAssetsTest, TheCharacterRunsOnTheGroundAndJumpsClearOfIt) {
  auto sheet = library->getImage("assets/images/ozmi.png");
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->width % 208, 0);
  ASSERT_EQ(sheet->height % 512, 0);
  ASSERT_GE((sheet->width / 208) * (sheet->height / 512), 23);
  for (int frame : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 22}) EXPECT_GE(lowestRow(*sheet, frame), 500) << frame;
  for (int frame = 13; frame <= 21; ++frame) EXPECT_LT(lowestRow(*sheet, frame), 480) << frame;
}

// A figure that reaches its frame's edge is cut off there by a straight line, so every pixel on
// the edges of every frame is wholly transparent, faint edge smoothing included.
TEST_F(GameAssetsTest, NoFrameOfTheCharacterReachesItsEdge) {
  auto sheet = library->getImage("assets/images/ozmi.png");
  ASSERT_TRUE(sheet);
  const int frames = (sheet->width / kFrameWidth) * (sheet->height / kFrameHeight);
  ASSERT_EQ(frames, 24);
  struct Edge {
    const char* name;
    int x, y;   // the first pixel
    int dx, dy; // the step along the edge
    int length;
  };
  const Edge edges[] = {{"top", 0, 0, 1, 0, kFrameWidth},
                        {"bottom", 0, kFrameHeight - 1, 1, 0, kFrameWidth},
                        {"left", 0, 0, 0, 1, kFrameHeight},
                        {"right", kFrameWidth - 1, 0, 0, 1, kFrameHeight}};
  for (int frame = 0; frame < frames; ++frame)
    for (const Edge& edge : edges) {
      int touching = 0;
      for (int i = 0; i < edge.length; ++i) touching += frameAlpha(*sheet, frame, edge.x + i * edge.dx, edge.y + i * edge.dy) > 0;
      EXPECT_EQ(touching, 0) << "frame " << frame << ": " << touching << " pixels on its " << edge.name << " edge";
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
