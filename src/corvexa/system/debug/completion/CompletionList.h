#pragma once
// The debug overlay's completion popup: rows of the candidates matching a filter, a selection
// that Up and Down move, Enter to accept, Escape to close, and a scroll bar at the right edge.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corvexa/system/debug/completion/CompletionListEntry.h"
#include "corvexa/system/debug/completion/CompletionListScrollBar.h"
#include "lumo/display/Sprite.h"
#include "lumo/events/Event.h"
#include "runtime/Callback.h"

namespace corvexa::system::debug::completion {

class CompletionList : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  CompletionList() = default;

public:
  using Items = std::vector<std::optional<std::string>>;
  using Picked = runtime::Callback<void(const std::optional<std::string>&)>;

  Picked completed;
  Picked selectionChanged;
  runtime::Callback<void()> closed;
  std::shared_ptr<Items> items;  // originalItems filtered and sorted; null until the first change
  std::vector<std::shared_ptr<CompletionListEntry>> entries;
  std::shared_ptr<Items> originalItems;
  int32_t selectedIndex = 0;
  int32_t lowerVisibleIndex = 0;
  int32_t upperVisibleIndex = 0;
  std::shared_ptr<CompletionListScrollBar> scrollBar;
  int32_t actualHeight = 0;

  void init(int32_t capacity);

  const std::optional<std::string>& get_filter() const { return filter; }
  const std::optional<std::string>& set_filter(const std::optional<std::string>& value);
  void close();
  void setItems(const std::shared_ptr<Items>& newItems);
  std::shared_ptr<Items> filterItems(const std::optional<std::string>& filter) const;
  static std::shared_ptr<Items> sortItems(const std::string& filter, const std::shared_ptr<Items>& items);
  static int32_t startsWithExt(const std::string& s, const std::string& start);
  int32_t bound(int32_t index) const;
  void updateIndices(int32_t step);
  void updateEntries();
  void updateLabels();
  void updateSelectedItem();
  void onKeyDown(lumo::events::Event& event);

private:
  std::optional<std::string> itemAt(int32_t index) const;
  int32_t itemCount() const;

  std::optional<std::string> filter;
  bool _closing = false;  // close reaches itself again through an empty result
};

} // namespace corvexa::system::debug::completion
