/*
 * Keeps one typing text going behind a fixed prompt. set_ and line together pick the string from
 * values; update counts lineTime down and, when it runs out, steps line, wraps it and restarts the
 * typing.
 */
#include "game/FeatureText.h"

#include "game/ui/TextFont.h"

namespace game {

namespace {
const runtime::Array<std::string> kCommonLines{"COFFEE_COFFEE_COFFEE...", "INPUT_STREAM_DATA...", "ADJUST_MIC_VOLUME...",
                                               "STRETCH_1_2_3_1_2...", "VOCAL_WARMUP_AAAA..."};

runtime::Array<std::string> withLine(const std::string& last) {
  runtime::Array<std::string> lines = kCommonLines;
  lines.push(last);
  return lines;
}
} // namespace

// Has to stay below kCommonLines: objects at namespace scope in one source file are initialized
// from top to bottom.
const runtime::Array<runtime::Array<std::string>> FeatureText::values{
    kCommonLines, withLine("SPEEEEEEEEEEEEEED..."), withLine("OZMI_IS_OZMI..........")};

void FeatureText::init(double x, double y) {
  CvxTypedSpriteGroup::init(x, y, 0);
  caret = runtime::make<corvexa::text::CvxText>(0, 0, 0, std::string(">>"));
  caret->setFormat(std::string(ui::GAME_FONT), SIZE, 0xFFFFFFFF);
  add(caret);
  text = runtime::make<corvexa::addons::text::CvxTypeText>(caret->get_width() + 48, 0, 0, values.get(set_).get(line));
  text->setFormat(std::string(ui::GAME_FONT), SIZE, 0xFFFFFFFF);
  text->start(TYPE_DELAY);
  add(text);
}

void FeatureText::update(double elapsed) {
  CvxTypedSpriteGroup::update(elapsed);
  lineTime -= elapsed;
  if (lineTime < 0) {
    const runtime::Array<std::string> lines = values.get(set_);
    line += 1;
    if (line >= lines.length()) line = 0;
    text->resetText(lines.get(line));
    text->start(TYPE_DELAY);
    lineTime = LINE_TIME;
  }
}

int32_t FeatureText::set_set(int32_t value) {
  line = 0;
  set_ = value;
  return value;
}

} // namespace game
