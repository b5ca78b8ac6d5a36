#pragma once
// Reads the fuzzer's bytes as a few small values, then the rest as text. Missing bytes read as 0,
// so every input, however short, gives the same kind of values.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class FuzzInput {
public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  template <typename T>
  T take() {
    T value{};
    const size_t n = std::min(sizeof(T), size_ - at_);
    if (n > 0) std::memcpy(&value, data_ + at_, n);
    at_ += n;
    return value;
  }
  bool flag() { return take<uint8_t>() & 1; }
  // Text up to the next NUL byte (or the end); the NUL is used up.
  std::string text() {
    const size_t start = at_;
    while (at_ < size_ && data_[at_] != 0) ++at_;
    std::string result(reinterpret_cast<const char*>(data_ + start), at_ - start);
    if (at_ < size_) ++at_;
    return result;
  }
  std::string rest() {
    std::string result(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
    at_ = size_;
    return result;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

} // namespace fuzz
