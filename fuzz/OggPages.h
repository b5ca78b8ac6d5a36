#pragma once
// The fuzzer's bytes with every Ogg page's checksum made right, so that changed header fields
// (rates, channels, lengths) reach the decoder instead of failing the page check.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fuzz {

inline std::vector<uint8_t> withOggChecksums(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  for (size_t at = 0; at + 27 <= bytes.size();) {
    const size_t header = 27 + bytes[at + 26];
    if (std::memcmp(&bytes[at], "OggS", 4) != 0 || at + header > bytes.size()) {
      ++at;
      continue;
    }
    size_t body = 0;
    for (size_t i = at + 27; i < at + header; ++i) body += bytes[i];
    if (at + header + body > bytes.size()) break;
    ogg_page page{&bytes[at], static_cast<long>(header), bytes.data() + at + header, static_cast<long>(body)};
    ogg_page_checksum_set(&page);
    at += header + body;
  }
  return bytes;
}

} // namespace fuzz
