/*
 * Holds the pairs in a vector searched from the front, which keeps insertion order; set()
 * overwrites a known key in place, so no key appears twice and the first match is the only one.
 */
#include "kiln/app/MetaData.h"

namespace kiln::app {

void MetaData::set(const std::string& key, const std::string& value) {
  for (auto& entry : entries_)
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  entries_.emplace_back(key, value);
}

std::string MetaData::get(const std::string& key, const std::string& fallback) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return entry.second;
  return fallback;
}

bool MetaData::has(const std::string& key) const {
  for (const auto& entry : entries_)
    if (entry.first == key) return true;
  return false;
}

} // namespace kiln::app
