/*
 * Narrows a candidate list to what matches the typed filter and shows it through a fixed pool of
 * rows that stay in place while their labels change. A new filter passes through filterItems,
 * sortItems and setItems, which puts selection and view back at the top. Key presses shift the
 * indices in updateIndices, and updateEntries repaints from them. originalItems has to be set
 * before the filter changes, and init has to run first.
 */
#include "corvexa/system/debug/completion/CompletionList.h"

#include <algorithm>

#include "lumo/Lib.h"
#include "lumo/display/MovieClip.h"
#include "lumo/display/Stage.h"
#include "lumo/events/KeyboardEvent.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Utf16.h"

namespace corvexa::system::debug::completion {

namespace {

constexpr int32_t ROW_HEIGHT = 20;

} // namespace

void CompletionList::init(int32_t capacity) {
  lowerVisibleIndex = upperVisibleIndex = selectedIndex = 0;
  entries.clear();
  set_visible(false);
  upperVisibleIndex = capacity - 1;
  actualHeight = capacity * ROW_HEIGHT;
  for (int32_t i = 0; i < capacity; i++) {
    auto entry = runtime::make<CompletionListEntry>();
    entries.push_back(entry);
    addChild(entry);
    entry->set_y(ROW_HEIGHT * i);
  }
  scrollBar = runtime::make<CompletionListScrollBar>(150, 0, 5, actualHeight);
  addChild(scrollBar);
  updateSelectedItem();
  auto stage = lumo::Lib::current ? lumo::Lib::current->get_stage() : nullptr;
  if (!stage) runtime::throwNullAccess();
  stage->addEventListener(lumo::events::KeyboardEvent::KEY_DOWN,
                          lumo::events::Listener::bind(sharedAs<CompletionList>(), &CompletionList::onKeyDown));
}

// The field is stored last, so callbacks fired from setItems do not see the new filter yet.
const std::optional<std::string>& CompletionList::set_filter(const std::optional<std::string>& value) {
  if (value == filter) return filter;
  setItems(filterItems(value));
  filter = value;
  return filter;
}

// Dropping the filter puts the full list back behind the hidden popup; _closing keeps setItems
// from closing again if that list is empty.
void CompletionList::close() {
  _closing = true;
  set_visible(false);
  set_filter(std::nullopt);
  _closing = false;
  if (closed) closed();
}

void CompletionList::setItems(const std::shared_ptr<Items>& newItems) {
  if (!newItems) return;
  // Closing already under way: hiding again would only start the same close once more.
  if (newItems->empty() && !_closing) close();
  items = newItems;
  selectedIndex = 0;
  lowerVisibleIndex = 0;
  upperVisibleIndex = static_cast<int32_t>(entries.size()) - 1;
  updateLabels();
  updateSelectedItem();
  scrollBar->updateHandle(lowerVisibleIndex, itemCount(), static_cast<int32_t>(entries.size()));
}

// Matching ignores case and accepts the text anywhere in a candidate; an empty or absent filter
// matches all. Null candidates are dropped, which sortItems relies on when it dereferences. The
// result is a new vector, so originalItems keeps its order.
std::shared_ptr<CompletionList::Items> CompletionList::filterItems(const std::optional<std::string>& value) const {
  const std::string wanted = runtime::utf16::toLowerCase(value.value_or(""));
  auto result = std::make_shared<Items>();
  if (!originalItems) runtime::throwNullAccess();
  for (const auto& item : *originalItems)
    if (item && runtime::utf16::toLowerCase(*item).find(wanted) != std::string::npos) result->push_back(item);
  return sortItems(value.value_or(""), result);
}

// Sorts in place by rank, then by length. For "vel", "velocity" (2) comes before "_vel" (1) and
// "maxvel" (0). Ranking is case-sensitive, unlike the filter, so "Velocity" ranks 0.
std::shared_ptr<CompletionList::Items> CompletionList::sortItems(const std::string& filter, const std::shared_ptr<Items>& list) {
  if (filter.empty()) return list;
  std::stable_sort(list->begin(), list->end(), [&filter](const auto& a, const auto& b) {
    const int32_t sa = startsWithExt(*a, filter), sb = startsWithExt(*b, filter);
    if (sa != sb) return sa > sb;
    return runtime::utf16::length(*a) < runtime::utf16::length(*b);  // in UTF-16 units, not bytes
  });
  return list;
}

int32_t CompletionList::startsWithExt(const std::string& s, const std::string& start) {
  if (s.compare(0, start.size(), start) == 0) return 2;
  // For a name of underscores alone the search gives npos; min turns that into the size, so substr
  // returns an empty string instead of throwing.
  const std::string trimmed = s.substr(std::min(s.find_first_not_of('_'), s.size()));
  return trimmed.compare(0, start.size(), start) == 0 ? 1 : 0;
}

// An empty list yields -1, which itemAt answers with no item.
int32_t CompletionList::bound(int32_t index) const { return std::min(std::max(index, 0), itemCount() - 1); }

// The view moves only when the selection leaves it. With 10 rows and 30 items, a step of 25 from
// the top selects 25 and clamps the view to 25..29; the last branch widens it to 20..29.
void CompletionList::updateIndices(int32_t step) {
  selectedIndex = bound(selectedIndex + step);
  if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
  lowerVisibleIndex = bound(lowerVisibleIndex + step);
  upperVisibleIndex = bound(upperVisibleIndex + step);
  if (upperVisibleIndex - lowerVisibleIndex == itemCount()) return;
  const int32_t rows = static_cast<int32_t>(entries.size());
  if (lowerVisibleIndex == 0) upperVisibleIndex = rows - 1;
  else if (upperVisibleIndex == itemCount() - 1) lowerVisibleIndex = itemCount() - rows;
}

void CompletionList::updateEntries() {
  updateLabels();
  updateSelectedItem();
  scrollBar->updateHandle(lowerVisibleIndex, itemCount(), static_cast<int32_t>(entries.size()));
}

void CompletionList::updateLabels() {
  for (size_t i = 0; i < entries.size(); i++)
    entries[i]->setItem(itemAt(lowerVisibleIndex + static_cast<int32_t>(i)).value_or(""));
}

void CompletionList::updateSelectedItem() {
  for (const auto& entry : entries) entry->set_selected(false);
  const int32_t row = selectedIndex - lowerVisibleIndex;
  if (row >= 0 && row < static_cast<int32_t>(entries.size())) entries[static_cast<size_t>(row)]->set_selected(true);
  if (selectionChanged) selectionChanged(itemAt(selectedIndex));
}

void CompletionList::onKeyDown(lumo::events::Event& event) {
  if (!get_visible()) return;
  switch (static_cast<lumo::events::KeyboardEvent&>(event).get_keyCode()) {
  case 13:
    // Reported before close, whose filter reset can rebuild items and move the selection to 0.
    if (completed) completed(itemAt(selectedIndex));
    close();
    break;
  case 27: close(); break;
  case 38:
    updateIndices(-1);
    updateEntries();
    break;
  case 40:
    updateIndices(1);
    updateEntries();
    break;
  default: updateEntries();
  }
}

std::optional<std::string> CompletionList::itemAt(int32_t index) const {
  if (!items || index < 0 || index >= itemCount()) return std::nullopt;
  return (*items)[static_cast<size_t>(index)];
}

int32_t CompletionList::itemCount() const { return items ? static_cast<int32_t>(items->size()) : 0; }

} // namespace corvexa::system::debug::completion
