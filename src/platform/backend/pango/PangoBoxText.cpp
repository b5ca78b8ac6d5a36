/*
 * Joins BoxFonts and BoxCanvas behind one stateless render::BoxText, reached from C++ by boxText
 * and from outside by the C entry.
 */
#include "backend/pango/PangoBoxText.h"

#include "backend/pango/BoxCanvas.h"
#include "backend/pango/BoxFonts.h"
#include "boxtext/BoxTextBuild.h"

namespace backend::pango {

namespace {
class PangoBoxText final : public render::BoxText {
public:
  std::shared_ptr<const render::BoxTextFonts> fonts(const std::vector<uint8_t>& ownFont, const std::string& family,
                                                    double sizePx, const std::string& language,
                                                    std::string_view text) const override {
    return BoxFonts::make(ownFont, family, sizePx, language, text);
  }
  std::unique_ptr<render::BoxTextCanvas> canvas() const override { return std::make_unique<BoxCanvas>(); }
};
} // namespace

const render::BoxText& boxText() {
  // Made on the first call and kept for the process, so callers share it and must not delete it.
  static const PangoBoxText text;
  return text;
}

} // namespace backend::pango

// A const is local to its file by default; the header's extern declaration is what lets this name
// be exported.
const char ozmira_box_text_build[] = OZMIRA_BOX_TEXT_BUILD;

const render::BoxText* ozmira_box_text() { return &backend::pango::boxText(); }
