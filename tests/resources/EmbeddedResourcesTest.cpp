/*
 * Checks the resources built into the program, from their names down to their decoded contents.
 * The fixture registers the table once, and the tests fetch bytes by name through
 * runtime::Resource, then decode them with decodePng, decodeOgg or FreeType and compare sizes,
 * sample pixels, lengths and glyphs. The name list is shared: it fixes the expected order, and
 * most content tests pick their resource by its index there.
 */
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "resources/Decoders.h"
#include "runtime/Resource.h"

namespace {

using resources_test::decodeOgg;
using resources_test::decodePng;

// Order matters twice: it must equal the registration order, and the tests below use positions
// such as kNames[7] for the cursor and kNames[8] for the logo. An entry added in the middle shifts
// every later index. The 36 entries are 2 fonts, 3 sounds, 1 data file and 30 pictures.
const std::vector<std::string> kNames = {
    "KILN_font___ASSET__corvexa_fonts_pocketpixel_ttf",
    "KILN_font___ASSET__corvexa_fonts_roundsans_ttf",
    "__ASSET__:image___ASSET__corvexa_images_logo_default_png",
    "__ASSET__:image___ASSET__corvexa_images_ui_button_png",
    "__ASSET__:file___ASSET__corvexa_sounds_beep_ogg",
    "__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg",
    "__ASSET__:sound_corvexa_addons_text_TypeSound",
    "__ASSET__:bitmap_corvexa_input_mouse__CvxMouse_GraphicCursor",
    "__ASSET__:bitmap_corvexa_system_GraphicLogo",
    "__ASSET__:bitmap_corvexa_system_GraphicVirtualInput",
    "__ASSET__:bitmap_corvexa_system__CvxPreloader_GraphicLogoLight",
    "__ASSET__:bitmap_corvexa_system__CvxPreloader_GraphicLogoCorners",
    "__ASSET__:file_corvexa_system_VirtualInputData",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicCloseButton",
    "__ASSET__:bitmap_corvexa_system_debug__Window_GraphicWindowHandle",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicInteractive",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools_GraphicCursorCross",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Mover_GraphicMoverTool",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformTool",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorDefault",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY",
    "__ASSET__:bitmap_corvexa_system_debug_interaction_tools__Eraser_GraphicEraserTool",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicArrowLeft",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicArrowRight",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicBitmapLog",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicConsole",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicLog",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicStats",
    "__ASSET__:bitmap_corvexa_system_debug_GraphicWatch",
    "__ASSET__:bitmap_corvexa_system_debug__CvxDebugger_GraphicDrawDebug",
    "__ASSET__:bitmap_corvexa_system_debug__CvxDebugger_GraphicCorvexa",
    "__ASSET__:bitmap_corvexa_system_debug_stats__Stats_GraphicMaximizeButton",
    "__ASSET__:bitmap_corvexa_system_debug_stats__Stats_GraphicMinimizeButton",
};

class EmbeddedResources : public ::testing::Test {
protected:
  // GoogleTest calls this once before the first test of the suite, so each test also works when
  // run alone.
  static void SetUpTestSuite() { resources::registerEmbeddedResources(); }

  // A missing name is recorded as a failure but still returns, since a fatal assertion can't be
  // used in a function with a result. The empty vector then makes the decoders give nothing, and
  // the caller's ASSERT ends the test.
  static std::vector<uint8_t> bytesOf(const std::string& name) {
    auto bytes = runtime::Resource::getBytes(name);
    if (!bytes) ADD_FAILURE() << "no resource " << name;
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
};

TEST_F(EmbeddedResources, TableHoldsExactlyTheEngineNamesInOrderAndRegistersOnce) {
  // A second registration after the one in SetUpTestSuite: the names must still match the list
  // exactly, with no duplicates.
  resources::registerEmbeddedResources();
  EXPECT_EQ(runtime::Resource::names(), kNames);
  std::vector<std::string> tableNames;
  for (const auto& entry : resources::embeddedTable()) tableNames.emplace_back(entry.name);
  EXPECT_EQ(tableNames, kNames);
}

// Lookup must match the whole name. The tries are an empty name, a real name cut by one letter,
// one in the wrong case, one with a trailing blank, and a plain asset path.
TEST_F(EmbeddedResources, UnknownAndNearMissNamesGiveNull) {
  for (const char* name : {"", "__ASSET__:bitmap_corvexa_system_GraphicLog", "__ASSET__:bitmap_corvexa_system_graphiclogo",
                           "__ASSET__:bitmap_corvexa_system_GraphicLogo ", "corvexa/images/logo/default.png"})
    EXPECT_EQ(runtime::Resource::getBytes(name), nullptr) << '"' << name << '"';
}

TEST_F(EmbeddedResources, EachLookupGivesAnEqualSeparateCopy) {
  auto first = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
  auto second = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, *second);
  (*first)[0] ^= 0xFF;
  // Flipping the bits of the first byte must show in this copy only. The fresh lookup that follows
  // proves the stored resource is unchanged as well.
  EXPECT_NE(*first, *second);
  EXPECT_EQ(*runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg"), *second);
}

TEST_F(EmbeddedResources, EveryPictureIsAn8BitRgbaPngOfItsSize) {
  struct Case {
    std::string name;
    int width;
    int height;
  };
  // Each pair of numbers is the width and height in pixels. The indices skip 0 and 1 (fonts), 4 to
  // 6 (sounds) and 12 (the data file).
  std::vector<Case> cases = {
      {kNames[2], 16, 16},   {kNames[3], 80, 60},   {kNames[7], 24, 32},   {kNames[8], 100, 100},
      {kNames[9], 399, 183}, {kNames[10], 64, 64},  {kNames[11], 64, 64},  {kNames[13], 8, 8},
      {kNames[14], 10, 10},  {kNames[15], 11, 11},  {kNames[16], 11, 11},  {kNames[17], 11, 11},
      {kNames[18], 11, 11},  {kNames[19], 11, 11},  {kNames[20], 10, 10},  {kNames[21], 10, 10},
      {kNames[22], 10, 10},  {kNames[23], 10, 10},  {kNames[24], 11, 11},  {kNames[25], 11, 11},
      {kNames[26], 11, 11},  {kNames[27], 11, 11},  {kNames[28], 11, 11},  {kNames[29], 11, 11},
      {kNames[30], 11, 11},  {kNames[31], 11, 11},  {kNames[32], 11, 11},  {kNames[33], 12, 12},
      {kNames[34], 10, 10},  {kNames[35], 10, 10},
  };
  ASSERT_EQ(cases.size(), 30u); // every entry but the fonts, the sounds and the data file
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = decodePng(bytesOf(c.name));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(picture->bitDepth, 8);
    EXPECT_EQ(picture->colourType, 6);
    int opaque = 0;
    // Alpha is every fourth byte, starting at 3. Any alpha above 0 counts, so a faint picture
    // passes and only a wholly transparent one fails.
    for (size_t i = 3; i < picture->rgba.size(); i += 4) opaque += picture->rgba[i] > 0 ? 1 : 0;
    EXPECT_GT(opaque, 0) << "an empty picture";
  }
}

TEST_F(EmbeddedResources, CursorTipIsTheTopLeftPixelWithADarkOutlineAndALightFill) {
  const auto cursor = decodePng(bytesOf(kNames[7]));
  ASSERT_TRUE(cursor);
  const uint8_t* tip = cursor->at(0, 0);
  EXPECT_EQ(tip[3], 255);
  // The sum allows an average of less than 64 per channel for the dark outline; the fill below
  // must average more than 200.
  EXPECT_LT(tip[0] + tip[1] + tip[2], 3 * 64);
  const uint8_t* inside = cursor->at(3, 10);
  EXPECT_EQ(inside[3], 255);
  EXPECT_GT(inside[0] + inside[1] + inside[2], 3 * 200);
  // The picture is 24 × 32, so these are the top right and bottom left corners, which must be
  // fully transparent.
  EXPECT_EQ(cursor->at(23, 0)[3], 0);
  EXPECT_EQ(cursor->at(0, 31)[3], 0);
}

TEST_F(EmbeddedResources, LogoRasterShowsTheFiveColouredPartsAndEmptyNotches) {
  const auto logo = decodePng(bytesOf(kNames[8]));
  ASSERT_TRUE(logo);
  struct Sample {
    int x;
    int y;
    uint32_t rgb;
  };
  // One point in the middle and one near each corner, each inside a part of a single flat colour,
  // so the match is exact and the alpha full.
  for (const Sample& s : {Sample{50, 50, 0x00B922}, Sample{5, 5, 0xFFC132}, Sample{94, 5, 0xF5274E},
                          Sample{5, 94, 0x3641FF}, Sample{94, 94, 0x04CDFB}}) {
    const uint8_t* p = logo->at(s.x, s.y);
    EXPECT_EQ((p[0] << 16) | (p[1] << 8) | p[2], static_cast<int>(s.rgb)) << s.x << "," << s.y;
    EXPECT_EQ(p[3], 255);
  }
  // The notches lie at the middle of each edge, a few pixels in.
  for (auto [x, y] : {std::pair{50, 3}, std::pair{3, 50}, std::pair{96, 50}, std::pair{50, 96}})
    EXPECT_EQ(logo->at(x, y)[3], 0) << x << "," << y;
}

TEST_F(EmbeddedResources, PreloaderGlowAndVignetteFadeTheRightWay) {
  const auto light = decodePng(bytesOf(kNames[10]));
  const auto corners = decodePng(bytesOf(kNames[11]));
  ASSERT_TRUE(light && corners);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* glow = light->at(x, y);
      // The colour is the same in all pixels, even fully transparent ones, so only alpha shapes
      // the glow. ASSERT stops at the first wrong pixel instead of reporting up to 4096 of them.
      ASSERT_EQ((glow[0] << 16) | (glow[1] << 8) | glow[2], 0x006EA1) << x << "," << y;
      const uint8_t* shade = corners->at(x, y);
      ASSERT_EQ(shade[0] | shade[1] | shade[2], 0) << x << "," << y;
      ASSERT_LE(shade[3], 224);
    }
  EXPECT_EQ(light->at(32, 32)[3], 255);
  EXPECT_EQ(light->at(0, 0)[3], 0);
  EXPECT_EQ(light->at(0, 32)[3], 0);
  // Along the middle row alpha must fall with distance from the centre: column 32 above 40, and 40
  // above 50.
  EXPECT_GT(light->at(32, 32)[3], light->at(40, 32)[3]);
  EXPECT_GT(light->at(40, 32)[3], light->at(50, 32)[3]);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}})
    EXPECT_EQ(corners->at(x, y)[3], 224);
  EXPECT_EQ(corners->at(32, 32)[3], 0);
  // The vignette runs the other way, from 0 in the centre to 224 in the corners, so the point
  // nearer the corner must be the darker one.
  EXPECT_LT(corners->at(16, 16)[3], corners->at(8, 8)[3]);
}

TEST_F(EmbeddedResources, VirtualInputDataListsElevenFramesInsideTheAtlas) {
  const std::vector<uint8_t> bytes = bytesOf("__ASSET__:file_corvexa_system_VirtualInputData");
  ASSERT_EQ(bytes.size(), 206u);
  ASSERT_EQ(bytes.back(), '\n');
  const std::string text(bytes.begin(), bytes.end());
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("base = 266 46 84 84\n", 0), 0u);
  std::istringstream in(text);
  std::vector<std::string> names;
  for (std::string row; std::getline(in, row);) {
    std::istringstream fields(row);
    std::string name, equals;
    // A row that ends early leaves the numbers it lacks at −1, and the rebuilt line then differs
    // from the row.
    int x = -1, y = -1, w = -1, h = -1;
    fields >> name >> equals >> x >> y >> w >> h;
    // Rebuilt with single blanks, the line must come out the same: no extra blanks, signs or fields.
    EXPECT_EQ(row, name + " = " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                       std::to_string(h));
    EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << row;
    names.push_back(name);
    // 399 × 183 is the size of the GraphicVirtualInput picture, checked above as kNames[9]. The
    // base frame, for example, ends at 266 + 84 = 350 and 46 + 84 = 130.
    EXPECT_LE(x + w, 399) << row;
    EXPECT_LE(y + h, 183) << row;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"base", "thumb", "a", "b", "c", "down", "left", "right", "up", "x", "y"}));
}

TEST_F(EmbeddedResources, SoundsAreOggVorbisOfTheirChannelsRateAndLength) {
  struct Case {
    std::string name;
    int channels;
    int64_t frames;
  };
  // Lengths are in samples per channel. At 44100 a second, 2205 is 0.05 s and 109440 about 2.48 s.
  for (const Case& c : {Case{kNames[4], 2, 3456}, Case{kNames[5], 2, 109440}, Case{kNames[6], 1, 2205}}) {
    SCOPED_TRACE(c.name);
    const auto audio = decodeOgg(bytesOf(c.name));
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->channels, c.channels);
    EXPECT_EQ(audio->rate, 44100);
    EXPECT_EQ(audio->frames, c.frames);
    // The frame count comes from the stream's own total and the samples from real decoding, so a
    // decode that stops early is caught here. For the first sound, 3456 × 2 = 6912 values are
    // expected.
    EXPECT_EQ(static_cast<int64_t>(audio->samples.size()), c.frames * c.channels);
    // The peak is the largest absolute value over all channels; full scale is 1.
    float peak = 0;
    for (float s : audio->samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.2f) << "nearly silent";
    EXPECT_LT(peak, 1.0f) << "clipped";
    // Ends in silence, so no click when the sound stops.
    EXPECT_LT(std::fabs(audio->samples.back()), 0.02f);
  }
}

TEST_F(EmbeddedResources, FontsLoadAndCoverTheEngineTexts) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  for (const std::string& name : {kNames[0], kNames[1]}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = bytesOf(name);
    ASSERT_GE(bytes.size(), 4u);
    // These four bytes are the font file's version tag: 00 01 00 00 or "true" marks TrueType
    // outlines, while fonts with CFF outlines begin with "OTTO".
    EXPECT_TRUE((bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0) ||
                std::string(bytes.begin(), bytes.begin() + 4) == "true")
        << "not TrueType outlines";
    FT_Face face = nullptr;
    // FreeType reads from this memory without copying it, so bytes must live until FT_Done_Face.
    // Both belong to the same turn of the loop, which keeps that order.
    ASSERT_EQ(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    // The characters are plain ASCII, so their codes equal their Unicode values. Glyph index 0
    // means the font has no glyph for the character.
    for (char c : std::string("Corvexa 4.9.0 100% VOLUME abcdefghijklmnopqrstuvwxyz@#!?.,:;-_()[]"))
      EXPECT_NE(FT_Get_Char_Index(face, static_cast<FT_ULong>(c)), 0u) << "no glyph for '" << c << "'";
    FT_Done_Face(face);
  }
  // Comes after the loop because faces belong to the library and must not be used once it is gone.
  FT_Done_FreeType(library);
}

} // namespace
