/*
 * Gathers registered entries into one list, searched linearly in registration order.
 */
#include "runtime/Resource.h"

namespace runtime {

namespace {
std::vector<Resource::Entry>& table() {
  // Built at first use, so registration from another unit's static initializer finds it ready.
  static std::vector<Resource::Entry> entries;
  return entries;
}
} // namespace

// Copies only the entries; the names and data they point to must outlive later lookups.
void Resource::registerTable(std::span<const Entry> entries) { table().insert(table().end(), entries.begin(), entries.end()); }

std::shared_ptr<Bytes> Resource::getBytes(std::string_view name) {
  for (const Entry& entry : table())
    if (name == entry.name) return std::make_shared<Bytes>(entry.data, entry.data + entry.size);
  return nullptr;
}

std::vector<std::string> Resource::names() {
  std::vector<std::string> out;
  for (const Entry& entry : table()) out.emplace_back(entry.name);
  return out;
}

} // namespace runtime
