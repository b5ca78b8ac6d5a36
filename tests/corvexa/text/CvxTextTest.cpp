/*
 * Tests the text object from construction to destruction. Setters mostly just raise the _regen
 * flag; reading the size or the graphic, or drawing, performs the rebuild, so the tests call
 * get_width or get_height before they look at pixels or character colours. The fixture registers
 * the fonts once and keeps each text it hands out, so that they can be destroyed in time. Expected
 * pictures are not stored but composed from other texts, and the graphics cache shows which
 * graphics are still held.
 */
#include "corvexa/text/CvxText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvexa/graphics/CvxGraphic.h"
#include "corvexa/support/GraphicsFixture.h"
#include "corvexa/system/CvxAssets.h"
#include "kiln/utils/Assets.h"
#include "lumo/text/EmbeddedFonts.h"
#include "lumo/text/Font.h"
#include "lumo/text/TextFieldAutoSize.h"
#include "runtime/ClassRegistry.h"
#include "platform/kiln/utils/AssetFolder.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Resource.h"
#include "support/WarningRecorder.h"

namespace {

using corvexa::text::CvxText;
using corvexa::text::CvxTextBorderStyle;
using corvexa::text::CvxTextFormat;
using runtime::make;

class CvxTextTest : public testing_support::GraphicsFixture {
protected:
  // A static function hides the one of the base class, so the base setup has to be called by name.
  // The fonts must be registered before the first text is laid out.
  static void SetUpTestSuite() {
    GraphicsFixture::SetUpTestSuite();
    lumo::text::registerEmbeddedFontClasses();
    lumo::text::Font::registerFont(runtime::ClassRegistry::find("__ASSET__LUMO__corvexa_fonts_roundsans_ttf"));
  }
  // This body runs before the members and the base class go away, so the texts are destroyed while
  // the fixture still stands. A text whose field is null was already destroyed by its test and is
  // passed over.
  ~CvxTextTest() override {
    for (auto& text : texts)
      if (text->textField) text->destroy();
  }
  // The list holds a second reference, so a text stays reachable for the destructor even when the
  // test drops its own.
  std::shared_ptr<CvxText> text(double fieldWidth, std::optional<std::string> content, int32_t size = 8) {
    texts.push_back(make<CvxText>(0, 0, fieldWidth, std::move(content), size));
    return texts.back();
  }
  // The colour of every character of the text field, as the last rebuild left it.
  static std::vector<uint32_t> colors(CvxText& text) {
    // Asking for the width carries out a pending rebuild, which is what writes the format ranges
    // into the field. Without it the colours would be those of the previous state. The alpha byte
    // is masked off in the result.
    text.get_width();
    std::vector<uint32_t> result;
    for (int32_t i = 0; i < static_cast<int32_t>(text.textField->get_text().size()); i++)
      result.push_back(text.textField->_charFormat(i).color & 0xFFFFFFu);
    return result;
  }
  std::vector<std::shared_ptr<CvxText>> texts;
};

TEST(CvxTextFormatTest, FormatsKeepWhatIsGivenAndAlignmentsMapExactly) {
  auto plain = make<CvxTextFormat>();
  EXPECT_EQ(plain->borderColor, 0u);
  // These members are optionals, and a format made without arguments leaves them unset rather than
  // filling in defaults.
  EXPECT_FALSE(plain->format->color || plain->format->bold || plain->format->italic || plain->format->font ||
               plain->format->size || plain->format->align);
  auto given = make<CvxTextFormat>(0x80FF0000u, true, false, 0xFF00FF00u);
  EXPECT_EQ(*given->format->color, 0x80FF0000u);  // the alpha byte is passed on
  EXPECT_TRUE(*given->format->bold);
  EXPECT_FALSE(*given->format->italic);
  EXPECT_EQ(given->borderColor, 0xFF00FF00u);

  using corvexa::text::CvxTextAlign_Impl_;
  // The names are matched exactly, including case: "Center" is as unknown as "middle", and unknown
  // or absent names end up with the code for left, 3.
  const std::pair<corvexa::text::CvxTextAlign, int32_t> alignments[] = {
      {"center", 0}, {"justify", 2}, {"left", 3}, {"right", 4}, {"Center", 3}, {"middle", 3}, {std::nullopt, 3}};
  for (const auto& [name, code] : alignments) EXPECT_EQ(CvxTextAlign_Impl_::toLumo(name), code) << name.value_or("null");
}

TEST_F(CvxTextTest, ConstructionSizesTheGraphicToTheField) {
  auto empty = text(0, std::nullopt);
  EXPECT_EQ(empty->get_text(), "");
  EXPECT_EQ(empty->textField->get_text(), " ");  // one space still lays out one line
  EXPECT_EQ(empty->get_graphic()->height, empty->textField->get_textHeight() + CvxText::VERTICAL_GUTTER);
  EXPECT_GT(empty->textField->get_textHeight(), 0);
  // The constructor has already rebuilt the graphic, so a new text is not left waiting for its
  // first read.
  EXPECT_FALSE(empty->_regen);
  EXPECT_EQ(empty->get_allowCollisions(), corvexa::CvxObject::NONE);
  EXPECT_FALSE(empty->get_moves());

  // A field width of 0 lets the field grow with its text and turns wrapping off. A positive width,
  // as in the 200 below, fixes the field and wraps the lines.
  auto fitted = text(0, std::string("fitted"));
  EXPECT_EQ(fitted->textField->get_autoSize(), lumo::text::TextFieldAutoSize::LEFT);
  EXPECT_FALSE(fitted->textField->get_wordWrap());
  EXPECT_EQ(fitted->get_graphic()->width, fitted->textField->get_textWidth() + 4);
  EXPECT_EQ(*fitted->_defaultFormat->font, corvexa::system::CvxAssets::FONT_DEFAULT);

  auto fixed = text(200, std::string("fixed"));
  EXPECT_EQ(fixed->textField->get_autoSize(), lumo::text::TextFieldAutoSize::NONE);
  EXPECT_TRUE(fixed->textField->get_wordWrap());
  EXPECT_EQ(fixed->get_graphic()->width, 200);
  EXPECT_EQ(fixed->get_width(), 200);
}

TEST_F(CvxTextTest, ARebuildKeepsTheGraphicUntilTheSizeChanges) {
  auto t = text(200, std::string("abc"));
  const auto first = t->get_graphic();
  EXPECT_EQ(*first->key, "text");

  t->set_text("abc");  // the same text: nothing to rebuild
  EXPECT_FALSE(t->_regen);

  // The version of the bitmap tells whether its pixels were touched, which the identity of the
  // graphic cannot show when it is redrawn in place.
  const uint32_t version = first->get_bitmap()->textureVersion();
  t->set_text("xyz");
  EXPECT_TRUE(t->_regen);
  t->get_height();
  // At equal size the rebuild paints into the existing graphic, so pointer and key stay while the
  // version changes.
  EXPECT_EQ(t->get_graphic(), first);
  EXPECT_EQ(*t->get_graphic()->key, "text");
  EXPECT_NE(first->get_bitmap()->textureVersion(), version);

  t->set_text("two\nlines");
  t->draw();
  const auto second = t->get_graphic();
  ASSERT_NE(second, first);
  // The new graphic cannot take the key "text", because the old one still occupies it at that
  // moment; it gets a key that merely begins with it.
  EXPECT_EQ(second->key->rfind("text", 0), 0u);
  EXPECT_NE(*second->key, "text");
  // Each height is its lines plus one gutter. Doubling the first height counts the gutter twice,
  // so one is subtracted again.
  EXPECT_EQ(second->height, 2 * first->height - CvxText::VERTICAL_GUTTER);
  EXPECT_EQ(cache->get("text"), nullptr);  // the old graphic was used by nothing else
  EXPECT_EQ(cache->get(*second->key), second);
}

// The graphic alone holds a text's pixels: the field lets its own go after each rebuild and
// paints them anew at the next, as a text made at once in that state paints them; a border layer
// is held only while a translucent border is drawn.
TEST_F(CvxTextTest, ATextHoldsItsPixelsOnceAndDrawsTheSameAfterEachChange) {
  // One format object serves the adding and the removing step, since a range is found by the
  // object it was added with and not by its colours.
  auto red = make<CvxTextFormat>(0xFFFF0000u);
  using Step = std::function<void(CvxText&)>;
  // The steps build on each other, so their order is part of the test: the range is removed after
  // it was added, and the translucent shadow lies between an opaque outline and no border.
  const std::vector<std::pair<std::string, Step>> steps = {
      {"made", [](CvxText&) {}},
      {"new text", [](CvxText& t) { t.set_text("Quicksand and\nan address"); }},
      {"a coloured range", [&](CvxText& t) { t.addFormat(red, 2, 9); }},
      {"the range taken off", [&](CvxText& t) { t.removeFormat(red); }},
      {"an outline", [](CvxText& t) {
         t.setFormat(std::nullopt, 16, 0xFFFFFFFFu, std::nullopt, CvxTextBorderStyle::OUTLINE, 0xFF802020u);
       }},
      {"a translucent shadow", [](CvxText& t) {
         t.setFormat(std::nullopt, 16, 0xFFFFFFFFu, std::nullopt, CvxTextBorderStyle::SHADOW, 0x80802020u);
       }},
      {"no border", [](CvxText& t) { t.setFormat(std::nullopt, 16, 0xFFFFFFFFu); }},
      {"the first text again", [](CvxText& t) { t.set_text("Credits 3270"); }},
  };
  auto pixels = [](CvxText& t) {
    t.get_width();  // rebuilt
    // The pixels are copied out, because the bitmap may be painted again by the next step.
    const auto& bitmap = t.get_graphic()->get_bitmap();
    const uint32_t* p = bitmap->_pixels();
    return std::vector<uint32_t>(p, p + size_t(bitmap->get_width()) * size_t(bitmap->get_height()));
  };
  auto changed = text(180, std::string("Credits 3270"), 16);
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].second(*changed);
    auto fresh = text(180, std::string("Credits 3270"), 16);
    // The fresh text goes through the same steps without its pixels being read in between, while
    // the changed text was rebuilt after each one. Equal pixels therefore mean that nothing of an
    // earlier picture is left behind.
    for (size_t j = 0; j <= i; ++j) steps[j].second(*fresh);
    EXPECT_EQ(pixels(*changed), pixels(*fresh)) << steps[i].first;
    EXPECT_FALSE(changed->textField->_holdsImage()) << steps[i].first;
    EXPECT_FALSE(changed->get_graphic()->get_bitmap()->_holdsPremultipliedCopy()) << steps[i].first;
    // A picture of its own for the border only while one is drawn translucent.
    EXPECT_EQ(changed->_borderPixels != nullptr, steps[i].first == "a translucent shadow") << steps[i].first;
  }
}

TEST_F(CvxTextTest, TheBorderIsDrawnInPassesOfItsSize) {
  using Offsets = std::vector<std::pair<double, double>>;
  struct Case {
    CvxTextBorderStyle style;
    double size;
    double quality;
    double storedQuality;
    Offsets copies;  // where the border copies lie, in drawing order
  };
  // The number of passes is size times quality, cut to a whole number but at least 1, and the size
  // is divided among them. A shadow of 3 at quality 0.5 gives 1.5, so one pass of three pixels; at
  // quality 1 it gives three passes of one pixel.
  const Case cases[] = {
      {CvxTextBorderStyle::SHADOW, 3, 1, 1, {{1, 1}, {2, 2}, {3, 3}}},  // three passes of one pixel
      {CvxTextBorderStyle::SHADOW, 3, 0.5, 0.5, {{3, 3}}},              // 1.5 passes: one of three pixels
      {CvxTextBorderStyle::SHADOW, 3, 2, 1, {{1, 1}, {2, 2}, {3, 3}}},  // 2 is kept as 1
      {CvxTextBorderStyle::SHADOW, 3, -1, 0, {{3, 3}}},                 // -1 as 0, still one pass
      {CvxTextBorderStyle::SHADOW, 1, 1, 1, {{1, 1}}},
      {CvxTextBorderStyle::OUTLINE, 1, 1, 1, {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
      {CvxTextBorderStyle::OUTLINE_FAST, 2, 1, 1, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}}},
  };
  // The same glyphs drawn plainly in the border colour and in the text colour.
  auto red = text(0, std::string("T."));
  // This text acts as a stamp: its red pixels, drawn at the listed offsets, make up the expected
  // border.
  red->set_color(0xFF0000);
  red->get_width();
  const auto redPixels = red->get_graphic()->get_bitmap();
  const auto whitePixels = text(0, std::string("T."))->get_graphic()->get_bitmap();
  for (const Case& c : cases) {
    auto t = text(0, std::string("T."));
    t->set_borderStyle(c.style);
    t->set_borderColor(0xFFFF0000u);
    t->set_borderSize(c.size);
    t->set_borderQuality(c.quality);
    EXPECT_EQ(t->get_borderQuality(), c.storedQuality);
    t->get_width();
    // Starts transparent, takes the red copies in drawing order and the white text last, as the
    // text lies over its border.
    auto expected = make<lumo::display::BitmapData>(redPixels->get_width(), redPixels->get_height(), true, 0u);
    for (auto [dx, dy] : c.copies) {
      lumo::geom::Matrix shift;
      shift.translate(dx, dy);
      expected->draw(redPixels, &shift);
    }
    expected->draw(whitePixels);
    const auto& got = t->get_graphic()->get_bitmap();
    // Counts the differing pixels, so a mismatch yields one line that names the case and not one
    // per pixel.
    int32_t differing = 0;
    for (int32_t y = 0; y < expected->get_height(); y++)
      for (int32_t x = 0; x < expected->get_width(); x++) differing += got->getPixel32(x, y) != expected->getPixel32(x, y);
    EXPECT_EQ(differing, 0) << static_cast<int>(c.style) << " size " << c.size << " quality " << c.quality;
  }
}

TEST_F(CvxTextTest, FormatRangesColourTheirCharacters) {
  constexpr uint32_t WHITE = 0xFFFFFF;
  constexpr uint32_t RED = 0xFF0000;
  constexpr uint32_t GREEN = 0x00FF00;
  struct Case {
    int32_t start;
    int32_t end;
    int32_t firstRed;
    int32_t pastRed;
  };
  // The end is exclusive. With -1 for both, the whole text is coloured; with 3 and -1, just
  // character 3. An end beyond the 108 characters is cut to 108, and a start at 108 colours
  // nothing.
  const Case cases[] = {{-1, -1, 0, 108}, {3, -1, 3, 4}, {80, 110, 80, 108}, {107, 200, 107, 108}, {108, 110, 0, 0}};
  for (const Case& c : cases) {
    auto t = text(0, std::string(108, 'a'));
    t->addFormat(make<CvxTextFormat>(0xFFFF0000u), c.start, c.end);
    const std::vector<uint32_t> got = colors(*t);
    // Stops here on a wrong length, as the loop below indexes up to 107.
    ASSERT_EQ(got.size(), 108u);
    for (int32_t i = 0; i < 108; i++)
      EXPECT_EQ(got[i], i >= c.firstRed && i < c.pastRed ? RED : WHITE) << c.start << " … " << c.end << " at " << i;
  }

  // Equal starts apply in the order added: the later one wins where they overlap.
  auto t = text(0, std::string(10, 'a'));
  t->addFormat(make<CvxTextFormat>(0xFFFF0000u), 0, 10);
  t->addFormat(make<CvxTextFormat>(0xFF00FF00u), 0, 5);
  EXPECT_EQ(colors(*t), (std::vector<uint32_t>{GREEN, GREEN, GREEN, GREEN, GREEN, RED, RED, RED, RED, RED}));
}

TEST_F(CvxTextTest, ARangeThatFitsNoTextIsSkippedWithOneWarning) {
  auto t = text(0, std::string(10, 'a'));
  testsupport::WarningRecorder warnings;
  // The end lies before the start here, and the next range starts below 0. Each is refused with
  // its own warning at the moment it is added.
  t->addFormat(make<CvxTextFormat>(0xFF0000FFu), 6, 2);
  t->addFormat(make<CvxTextFormat>(0xFF0000FFu), -3, 4);
  t->addFormat(make<CvxTextFormat>(0xFFFF0000u), 8, 10);
  EXPECT_EQ(warnings.lines().size(), 2u);
  EXPECT_NO_THROW(t->draw());
  EXPECT_NO_THROW(t->updateHitbox());
  // Forces another rebuild with a longer text. The count of warnings must still be 2 at the end,
  // so a refused range is not reported again.
  t->set_text("abcdefghijk");
  EXPECT_NO_THROW(t->get_height());
  const std::vector<uint32_t> got = colors(*t);
  EXPECT_EQ(got[5], 0xFFFFFFu);
  EXPECT_EQ(got[8], 0xFF0000u);  // the ranges after the bad ones still apply
  EXPECT_EQ(warnings.lines().size(), 2u);
}

TEST_F(CvxTextTest, RemovingPartOfARangeKeepsTheRest) {
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    std::optional<int32_t> start;
    std::optional<int32_t> end;
    Ranges left;
  };
  // The ranges are half-open. Taking 3 to 5 out of 0 to 10 leaves 0 to 3 and 5 to 10, so
  // characters 3 and 4 lose the format. A cut that reaches one end leaves a single piece, and a
  // cut from 10 on touches nothing.
  const Case cases[] = {
      {3, 5, {{0, 3}, {5, 10}}},  // from the middle: no character falls out of both parts
      {0, 5, {{5, 10}}},
      {5, 12, {{0, 5}}},
      {0, 10, {}},
      {std::nullopt, std::nullopt, {}},
      {10, 12, {{0, 10}}},  // no overlap
  };
  for (const Case& c : cases) {
    // The text has 12 characters, more than the range of 10, so a removal up to 12 is not
    // shortened by the length of the text.
    auto t = text(0, std::string(12, 'a'));
    auto red = make<CvxTextFormat>(0xFFFF0000u);
    t->addFormat(red, 0, 10);
    t->removeFormat(red, c.start, c.end);
    Ranges left;
    for (const auto& range : t->_formatRanges) left.emplace_back(range->range->start, range->range->end);
    // An unset bound is printed as -99, a number that no row uses.
    EXPECT_EQ(left, c.left) << c.start.value_or(-99) << " … " << c.end.value_or(-99);
    EXPECT_TRUE(t->_regen);
  }

  auto t = text(0, std::string(12, 'a'));
  auto red = make<CvxTextFormat>(0xFFFF0000u);
  t->addFormat(red, 0, 10);
  // Rebuilds and thereby lowers the flag, so the check after the next call shows what removeFormat
  // itself does to it.
  t->get_width();
  t->removeFormat(make<CvxTextFormat>(0xFFFF0000u), 0, 10);  // never added: nothing changes
  EXPECT_EQ(t->_formatRanges.size(), 1u);
  // The flag goes up even though no range matched, so the next read rebuilds to the same picture.
  EXPECT_TRUE(t->_regen);
  t->removeFormat(red, 3, 5);
  const std::vector<uint32_t> got = colors(*t);
  EXPECT_EQ(got[2], 0xFF0000u);
  EXPECT_EQ(got[3], 0xFFFFFFu);
  EXPECT_EQ(got[4], 0xFFFFFFu);
  EXPECT_EQ(got[5], 0xFF0000u);
}

TEST_F(CvxTextTest, ColourAndFormatSettings) {
  auto t = text(0, std::string("abc"));
  t->set_color(0xFF123456u);
  EXPECT_EQ(t->color, 0xFF123456u);
  t->get_width();
  t->set_color(0x80123456u);  // only the alpha byte differs: nothing happens
  EXPECT_EQ(t->color, 0xFF123456u);
  EXPECT_FALSE(t->_regen);
  EXPECT_EQ(colors(*t)[0], 0x123456u);

  t->set_borderStyle(CvxTextBorderStyle::OUTLINE);
  t->set_borderSize(3);
  // The border arguments are left out, and setFormat then puts their defaults back: the outline of
  // size 3 set just before becomes no border of size 1.
  t->setFormat(std::string("Roundsans"), 16);
  EXPECT_EQ(*t->_defaultFormat->font, "Roundsans");
  EXPECT_EQ(*t->_defaultFormat->size, 16);
  EXPECT_EQ(*t->_defaultFormat->color, 0xFFFFFFu);
  EXPECT_EQ(t->get_borderStyle(), CvxTextBorderStyle::NONE);
  EXPECT_EQ(t->get_borderSize(), 1);
  EXPECT_EQ(t->get_borderQuality(), 1);
  // A border colour of 0 has an alpha of 0 and so counts as translucent. That alone creates no
  // separate layer; a border style other than none is needed too, as the shadow below shows.
  EXPECT_TRUE(t->_hasBorderAlpha);  // border colour 0
  t->get_width();
  EXPECT_FALSE(t->_borderPixels);  // but no border to draw apart
  t->set_borderStyle(CvxTextBorderStyle::SHADOW);
  t->get_width();
  ASSERT_TRUE(t->_borderPixels);
  EXPECT_EQ(t->_borderPixels->get_width(), t->get_graphic()->width);
  t->set_borderStyle(CvxTextBorderStyle::NONE);

  t->setFormat(std::nullopt);  // no font: the default one
  EXPECT_EQ(*t->_font, corvexa::system::CvxAssets::FONT_DEFAULT);
  // The last argument asks for a font that is not embedded. Without a name there is nothing to
  // switch to, so the embedded default stays; with a name, as in the call after the next checks,
  // embedding is turned off.
  t->setFormat(std::nullopt, 8, 0xFFFFFFFFu, std::nullopt, std::nullopt, 0, false);  // no system font: kept
  EXPECT_EQ(*t->_defaultFormat->font, corvexa::system::CvxAssets::FONT_DEFAULT);
  EXPECT_TRUE(t->textField->get_embedFonts());
  t->setFormat(std::string("Roundsans"), 8, 0xFFFFFFFFu, std::nullopt, std::nullopt, 0, false);
  EXPECT_EQ(*t->_defaultFormat->font, "Roundsans");
  EXPECT_FALSE(t->textField->get_embedFonts());

  t->set_alpha(0.5);
  EXPECT_TRUE(t->useColorTransform);
  // The colour is already painted into the pixels. If the transform multiplied by it as well, it
  // would be applied twice, so just the alpha goes through it.
  EXPECT_EQ(t->colorTransform->redMultiplier, 1);  // never tinted by its colour
  EXPECT_EQ(t->colorTransform->alphaMultiplier, 0.5);
}

TEST_F(CvxTextTest, AFontAssetIdStandsForItsFamilyName) {
  testing_assets::AssetFolder folder;
  auto bytes = runtime::Resource::getBytes("KILN_font___ASSET__corvexa_fonts_roundsans_ttf");
  folder.write("assets/fonts/round.ttf", std::string(bytes->begin(), bytes->end()));
  folder.writeManifest(R"({"assets": [{"id": "assets/fonts/round.ttf", "path": "assets/fonts/round.ttf", "type": "FONT"}]})");
  // The path of the manifest has to be known before loadLibrary, which looks it up under this
  // name.
  kiln::utils::Assets::libraryPaths()["default"] = folder.manifestPath();
  kiln::utils::Assets::loadLibrary("default");
  auto t = text(0, std::string("abc"));
  t->set_font(std::string("assets/fonts/round.ttf"));
  // rfind with position 0 tests for a prefix, so the family name may carry a suffix.
  EXPECT_EQ(t->_font->rfind("Quicksand", 0), 0u);
  t->set_font(std::string("Roundsans"));  // no asset: the name itself
  EXPECT_EQ(*t->_font, "Roundsans");
  // The library and its path are global, so both are taken out again and later tests find no asset
  // under these names.
  kiln::utils::Assets::registerLibrary("default", nullptr);
  kiln::utils::Assets::libraryPaths().erase("default");
}

TEST_F(CvxTextTest, DestroyDropsTheFieldAndTheGraphic) {
  auto t = text(0, std::string("gone"));
  // Copies the key while the graphic still exists; after destroy there is no graphic left to ask.
  const std::string key = *t->get_graphic()->key;
  t->destroy();
  EXPECT_EQ(t->textField, nullptr);
  EXPECT_EQ(t->shadowOffset, nullptr);
  EXPECT_EQ(cache->get(key), nullptr);
  // Text and frame calls still work without a field, and the text is kept. The size setter needs
  // the field and throws an exception that the caller can catch.
  t->set_text("still safe");
  t->calcFrame(true);
  EXPECT_EQ(t->get_text(), "still safe");
  EXPECT_THROW(t->set_size(12), runtime::Exception);  // a null access, not a crash
}

} // namespace
