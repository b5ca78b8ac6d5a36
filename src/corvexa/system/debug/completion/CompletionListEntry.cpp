/*
 * Builds a list row from a background bitmap and a label, and switches between two shared bitmaps
 * to show selection.
 */
#include "corvexa/system/debug/completion/CompletionListEntry.h"

#include "corvexa/system/debug/DebuggerUtil.h"
#include "runtime/Make.h"

namespace corvexa::system::debug::completion {

namespace {
constexpr int32_t WIDTH = 150;
}

void CompletionListEntry::init() {
  initBitmapDatas();
  background = runtime::make<lumo::display::Bitmap>();
  addChild(background);
  background->set_bitmapData(normalBitmapData);
  label = DebuggerUtil::createTextField();
  label->set_x(4);
  addChild(label);
}

// Creates each bitmap only while its static pointer is null, so the first row pays for all later
// ones.
void CompletionListEntry::initBitmapDatas() {
  if (!normalBitmapData) normalBitmapData = runtime::make<lumo::display::BitmapData>(WIDTH, 20, true, 0xFF5F5F5F);
  if (!highlightBitmapData) highlightBitmapData = runtime::make<lumo::display::BitmapData>(WIDTH, 20, true, 0xFF6D6D6D);
}

void CompletionListEntry::setItem(const std::string& item) {
  label->set_text(item);
  // Measured after the text is set. Nothing here turns auto-sizing back on once a long item has
  // switched it off.
  if (label->get_width() > WIDTH) {
    label->set_width(WIDTH);
    label->set_autoSize(lumo::text::TextFieldAutoSize::NONE);
  }
}

bool CompletionListEntry::set_selected(bool value) {
  // CompletionList deselects all rows on each update; this check skips those already normal.
  if (value != selected) {
    background->set_bitmapData(value ? highlightBitmapData : normalBitmapData);
    selected = value;
  }
  return value;
}

} // namespace corvexa::system::debug::completion
