#pragma once
// The table of resources compiled into the executable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

using Bytes = std::vector<uint8_t>;

class Resource {
public:
  struct Entry {
    const char* name;
    const unsigned char* data;
    size_t size;
  };

  // Adds a table; looked-up names match exactly, the first entry of a name wins.
  static void registerTable(std::span<const Entry> table);
  // A fresh copy of the named bytes, or null for an unknown name.
  static std::shared_ptr<Bytes> getBytes(std::string_view name);
  static std::vector<std::string> names();
};

} // namespace runtime
