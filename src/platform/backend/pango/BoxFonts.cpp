#include "backend/pango/BoxFonts.h"

#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "backend/pango/PangoHandles.h"
#include "backend/pango/OwnFontFile.h"
#include "backend/pango/UnopenableFonts.h"

namespace backend::pango {

namespace {
constexpr double kDotsPerInch = 96;

// Drops the faces from the set. A face is matched by its file's name byte for byte: fontconfig's
// own rules (<rejectfont>) compare names ignoring case and blanks, and need them in XML, which
// carries no control character nor byte outside UTF-8.
void leaveOut(FcFontSet& fonts, const std::set<FontFace>& faces) {
  int kept = 0;
  for (int i = 0; i < fonts.nfont; ++i)
    if (faces.count(faceOf(*fonts.fonts[i])))
      FcPatternDestroy(fonts.fonts[i]);
    else
      fonts.fonts[kept++] = fonts.fonts[i];
  fonts.nfont = kept;
}

// The system's configuration and fonts, less the faces named; null when there is none.
FcConfig* loadedConfig(const std::set<FontFace>& leftOut) {
  FcConfig* config = FcInitLoadConfig();
  if (!config) return nullptr;
  if (!FcConfigBuildFonts(config)) {
    FcConfigDestroy(config);
    return nullptr;
  }
  if (FcFontSet* system = FcConfigGetFonts(config, FcSetSystem); system && !leftOut.empty()) leaveOut(*system, leftOut);
  return config;
}

// The own font's face, found under its family alone (a system font of the same name does not
// stand in for it); its pattern, or null.
FcPattern* addedOwnFont(FcConfig* config, const std::string& ownFile, const std::string& family) {
  if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(ownFile.c_str()))) return nullptr;
  const FcFontSet* added = FcConfigGetFonts(config, FcSetApplication);
  for (int i = 0; added && i < added->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(added->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
        ownFile != reinterpret_cast<const char*>(file))
      continue;
    FcPatternDel(added->fonts[i], FC_FAMILY);
    FcPatternAddString(added->fonts[i], FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    return added->fonts[i];
  }
  return nullptr;
}

// What Pango will ask fontconfig for: the family, its weight and slant, the size.
FcPattern* requestFor(FcConfig* config, const PangoFontDescription& font, double sizePx) {
  FcPattern* request = FcPatternCreate();
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(pango_font_description_get_family(&font)));
  FcPatternAddDouble(request, FC_WEIGHT, FcWeightFromOpenTypeDouble(pango_font_description_get_weight(&font)));
  FcPatternAddInteger(request, FC_SLANT,
                      pango_font_description_get_style(&font) == PANGO_STYLE_NORMAL ? FC_SLANT_ROMAN
                      : pango_font_description_get_style(&font) == PANGO_STYLE_ITALIC ? FC_SLANT_ITALIC
                                                                                       : FC_SLANT_OBLIQUE);
  FcPatternAddDouble(request, FC_PIXEL_SIZE, sizePx);
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  return request;
}

// The own font's family, size, weight and style: the system's letters are asked for in the same.
PangoFontDescription* describe(FcPattern* own, const std::string& family, double sizePx) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, family.c_str());
  pango_font_description_set_absolute_size(font, sizePx * PANGO_SCALE);
  double weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetDouble(own, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(own, FC_SLANT, 0, &slant);
  pango_font_description_set_weight(font, PangoWeight(std::lround(FcWeightToOpenTypeDouble(weight))));
  pango_font_description_set_style(font, slant == FC_SLANT_ROMAN    ? PANGO_STYLE_NORMAL
                                         : slant == FC_SLANT_ITALIC ? PANGO_STYLE_ITALIC
                                                                    : PANGO_STYLE_OBLIQUE);
  return font;
}

// Grey anti-aliasing, no hinting: the same pixels whatever the desktop's settings say.
void setRendering(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_cairo_context_set_resolution(context, kDotsPerInch);
}

} // namespace

BoxFonts::BoxFonts() : native_(std::make_unique<Native>()) {}
BoxFonts::~BoxFonts() = default;

std::unique_ptr<render::BoxTextLayout> BoxFonts::layout(std::string text) const {
  return std::make_unique<TextLayout>(*this, std::move(text));
}

std::shared_ptr<const BoxFonts> BoxFonts::madeFor(const std::string& ownFile, const std::string& family,
                                                 double sizePx, const std::string& language,
                                                 const std::set<FontFace>& leftOut) {
  std::shared_ptr<BoxFonts> fonts(new BoxFonts());
  Native& native = *fonts->native_;
  native.config = loadedConfig(leftOut);
  FcPattern* own = native.config ? addedOwnFont(native.config, ownFile, family) : nullptr;
  if (!own) return nullptr;
  native.font = describe(own, family, sizePx);
  FcPatternGetCharSet(own, FC_CHARSET, 0, &native.ownCharacters);
  native.fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (!native.fontMap) return nullptr;
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(native.fontMap), native.config);
  native.context = pango_font_map_create_context(native.fontMap);
  // Pango's own is the process's locale's, "c" where the system lacks the player's. Set even then:
  // a context left to its default matches more fonts as the text is drawn than as it is laid out,
  // out of the calls the leak check's suppressions name (tests/lsan.supp).
  pango_context_set_language(native.context, language.empty() ? pango_language_get_default()
                                                                : pango_language_from_string(language.c_str()));
  setRendering(native.context);
  return fonts;
}

// Kept for the process, one for each configuration file, font, language and set of faces left
// out: Pango's font map matches fonts in threads of its own and loses what they found when it goes
// before them, and every box after the first takes the same fonts without reading the system's again.
std::shared_ptr<const BoxFonts> BoxFonts::make(const std::vector<uint8_t>& ownFont, const std::string& family,
                                               double sizePx, const std::string& language, std::string_view text) {
  using Key = std::tuple<std::string, std::string, std::string, double, std::string, std::set<FontFace>>;
  static std::mutex guard;
  // Never destroyed: at the process's end Pango's threads may still hold the fonts.
  static auto& made = *new std::map<Key, std::shared_ptr<const BoxFonts>>();
  const std::lock_guard<std::mutex> lock(guard);
  const std::optional<std::string> ownFile = ownFontFile(ownFont);
  if (!ownFile) return nullptr;
  const char* configFile = std::getenv("FONTCONFIG_FILE");
  const auto kept = [&](const std::set<FontFace>& leftOut) {
    std::shared_ptr<const BoxFonts>& fonts =
        made[Key(configFile ? configFile : "", *ownFile, family, sizePx, language, leftOut)];
    if (!fonts) fonts = madeFor(*ownFile, family, sizePx, language, leftOut);
    return fonts;
  };
  const std::shared_ptr<const BoxFonts> every = kept({});
  if (!every) return nullptr;
  const Native& native = *every->native_;
  FcPattern* request = requestFor(native.config, *native.font, sizePx);
  const std::set<FontFace> leftOut = unopenableFonts(native.config, request, native.ownCharacters, text);
  FcPatternDestroy(request);
  return leftOut.empty() ? every : kept(leftOut);
}

} // namespace backend::pango
