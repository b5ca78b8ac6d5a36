#pragma once
// A sprite that shows text: it lays the text out in its own platform text field and renders the
// field, with an optional shadow or outline, into the bitmap of its own cached graphic, which it
// then draws like any sprite. Rendering is lazy: setters raise _regen, and the bitmap is rebuilt
// the next time the sprite is drawn, measured, its hitbox updated or its frame computed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvexa/CvxSprite.h"
#include "corvexa/text/CvxTextAlign.h"
#include "corvexa/text/CvxTextBorderStyle.h"
#include "corvexa/text/CvxTextFormat.h"
#include "lumo/text/TextField.h"
#include "lumo/text/TextFormat.h"

namespace corvexa::text {

class CvxText : public CvxSprite {
  friend runtime::Access;

protected:
  CvxText() = default;

public:
  using Ptr = std::shared_ptr<CvxText>;
  using Format = std::shared_ptr<lumo::text::TextFormat>;

  static constexpr int32_t VERTICAL_GUTTER = 4;  // added below the laid-out text's height

  std::shared_ptr<lumo::text::TextField> textField;  // null after destroy
  math::CvxPoint::Ptr shadowOffset;                    // in units of borderSize

  // A field width of 0 or less sizes the field to its text without word wrap.
  void init(double x = 0, double y = 0, double fieldWidth = 0, std::optional<std::string> text = std::nullopt,
            int32_t size = 8, bool embeddedFont = true);

  // Font, size, colour, alignment and border in one call; border size and quality go back to 1.
  Ptr setFormat(std::optional<std::string> font = std::nullopt, int32_t size = 8, uint32_t color = 0xFFFFFFFF,
                CvxTextAlign alignment = std::nullopt, std::optional<CvxTextBorderStyle> borderStyle = std::nullopt,
                uint32_t borderColor = 0, bool embeddedFont = true);
  // Ranges that fit no text (a start below -1, an end before the start) are kept but never applied.
  Ptr addFormat(const CvxTextFormat::Ptr& format, int32_t start = -1, int32_t end = -1);
  // Without both start and end every range of the format goes; otherwise the part [start, end).
  Ptr removeFormat(const CvxTextFormat::Ptr& format, std::optional<int32_t> start = std::nullopt,
                   std::optional<int32_t> end = std::nullopt);

  // Overrides.
  void destroy() override;
  void draw() override;
  double get_width() override;
  double get_height() override;
  void updateHitbox() override;
  void drawFrame(bool force = false) override;
  void updateColorTransform() override;  // alpha only: a text is coloured through its formats
  void calcFrame(bool runInTileMode = false) override;
  Graphic set_graphic(Graphic value) override;  // the previous graphic leaves the cache when unused
  Frames set_frames(Frames value) override;

  // Properties.
  const std::string& get_text() const { return text; }
  const std::string& set_text(const std::string& value);
  double set_fieldWidth(double width);
  bool set_autoSize(bool value);
  bool set_wordWrap(bool value);
  int32_t set_size(int32_t value);
  uint32_t set_color(uint32_t value);  // an unchanged colour (alpha aside) changes nothing
  std::optional<std::string> set_font(std::optional<std::string> name);  // a font asset id or a family name
  std::string set_systemFont(std::string name);
  CvxTextAlign set_alignment(CvxTextAlign alignment);
  CvxTextBorderStyle get_borderStyle() const { return borderStyle; }
  CvxTextBorderStyle set_borderStyle(CvxTextBorderStyle style);
  uint32_t get_borderColor() const { return borderColor; }
  uint32_t set_borderColor(uint32_t value);
  double get_borderSize() const { return borderSize; }
  double set_borderSize(double value);
  double get_borderQuality() const { return borderQuality; }
  double set_borderQuality(double value);  // clamped to 0 … 1

  // Rebuilding.
  void regenGraphic();
  void applyBorderStyle();
  void applyFormats(const Format& formatAdjusted, bool useBorderColor = false);
  static void copyTextFormat(const Format& from, const Format& to, bool withAlign = true);
  void drawTextFieldTo(const Bitmap& bitmap);

  // State below is read by tests and friends; not part of the interface.
  Format _defaultFormat;                               // of the whole text
  Format _formatAdjusted;                              // filled before each application
  std::vector<CvxTextFormatRange::Ptr> _formatRanges;  // sorted by range start
  std::optional<std::string> _font;                    // as last set through set_font
  bool _regen = true;
  Bitmap _borderPixels;  // the border's own layer while a border is drawn in a translucent colour
  std::shared_ptr<lumo::geom::ColorTransform> _borderColorTransform;
  bool _hasBorderAlpha = false;

private:
  void requireField() const;
  void refreshDefaultFormat();
  // The border's own layer, cleared at the graphic's size, made only for a translucent border.
  void clearBorderLayer();
  void drawBorderCopy(const Bitmap& target, double dx, double dy);

  std::string text;
  CvxTextBorderStyle borderStyle = CvxTextBorderStyle::NONE;
  uint32_t borderColor = 0;
  double borderSize = 1;
  double borderQuality = 1;
};

} // namespace corvexa::text
