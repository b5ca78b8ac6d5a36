/*
 * Spells 64 bits as hex digits after a file's name and tag, and recognises such names and counts
 * the added bytes by the same shape, so the three must change together.
 */
#include "kiln/system/files/UniqueName.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace kiln::system::files {

namespace fs = std::filesystem;

namespace {

constexpr size_t hexDigits = 16;

uint64_t randomBits() {
  uint64_t bits = 0;
  // GRND_NONBLOCK makes the call fail rather than wait while the kernel's pool is not ready yet; a
  // failed or short read falls through.
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  // Without the kernel's randomness still no other process's pick, and never this one's twice.
  static std::atomic<uint64_t> count{0};
  const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return (static_cast<uint64_t>(::getpid()) << 40) ^ now ^ (++count << 20);
}

std::string prefixOf(const fs::path& file, std::string_view tag) {
  return file.filename().string() + "." + std::string(tag) + "-";
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

} // namespace

fs::path uniqueNameBeside(const fs::path& file, std::string_view tag) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string suffix = "." + std::string(tag) + "-";
  uint64_t bits = randomBits();
  // The lowest four bits come first: 0x2F gives "f2" and then fourteen zeros.
  for (size_t i = 0; i < hexDigits; ++i, bits >>= 4) suffix += digits[bits & 0xF];
  fs::path name = file;
  name += suffix;
  return name;
}

bool isUniqueNameBeside(const fs::path& name, const fs::path& file, std::string_view tag) {
  const std::string text = name.string();
  const std::string prefix = prefixOf(file, tag);
  // For "save.dat" and "tmp" the prefix has 13 characters, so the name must have 29, without a
  // folder in front.
  if (text.size() != prefix.size() + hexDigits || !text.starts_with(prefix)) return false;
  for (size_t i = prefix.size(); i < text.size(); ++i)
    if (!isHexDigit(text[i])) return false;
  return true;
}

// The 2 is the dot and the hyphen: "tmp" gives 3 + 2 + 16 = 21.
size_t uniqueNameBytes(std::string_view tag) { return tag.size() + 2 + hexDigits; }

} // namespace kiln::system::files
