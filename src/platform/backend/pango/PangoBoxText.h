#pragma once
// The box's text and pixels by Pango and cairo, as the seam's BoxText: what the module
// ozmira-boxtext.so hands the program through its entry, and what tests take straight from here.
#include "render/BoxText.h"

namespace backend::pango {

const render::BoxText& boxText();

} // namespace backend::pango

// What the module exports (render::kBoxTextBuildSymbol, render::kBoxTextEntry).
extern "C" {
__attribute__((visibility("default"))) extern const char ozmira_box_text_build[];
__attribute__((visibility("default"))) const render::BoxText* ozmira_box_text();
}
