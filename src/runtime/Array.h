#pragma once
// A growable array that reads the element's default outside its bounds and
// grows when written past its end, as the engine's code expects of arrays.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/Exception.h"

namespace runtime {

template <class T>
class Array {
public:
  Array() = default;
  Array(std::initializer_list<T> items) : items_(items) {}
  explicit Array(std::vector<T> items) : items_(std::move(items)) {}

  int32_t length() const { return static_cast<int32_t>(items_.size()); }
  bool empty() const { return items_.empty(); }

  T get(int32_t index) const { return index >= 0 && index < length() ? items_[index] : T(); }
  void set(int32_t index, T value) {
    if (index < 0 || index > kMaxLength) throw Exception(Dyn("Array index out of range"));
    if (index >= length()) items_.resize(static_cast<size_t>(index) + 1);
    items_[index] = std::move(value);
  }
  // Unchecked access for loops that stay inside the bounds.
  T& operator[](int32_t index) { return items_[index]; }
  const T& operator[](int32_t index) const { return items_[index]; }

  void push(T value) { items_.push_back(std::move(value)); }
  T pop() {
    if (items_.empty()) return T();
    T last = std::move(items_.back());
    items_.pop_back();
    return last;
  }
  T shift() {
    if (items_.empty()) return T();
    T first = std::move(items_.front());
    items_.erase(items_.begin());
    return first;
  }
  void insert(int32_t index, T value) {
    index = std::clamp(index, 0, length());
    items_.insert(items_.begin() + index, std::move(value));
  }
  // Removes up to count elements from index and returns them.
  Array splice(int32_t index, int32_t count) {
    if (index < 0) index = std::max(0, length() + index);
    index = std::min(index, length());
    count = std::clamp(count, 0, length() - index);
    Array removed(std::vector<T>(items_.begin() + index, items_.begin() + index + count));
    items_.erase(items_.begin() + index, items_.begin() + index + count);
    return removed;
  }
  int32_t indexOf(const T& value) const {
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? -1 : static_cast<int32_t>(it - items_.begin());
  }
  bool contains(const T& value) const { return indexOf(value) >= 0; }
  // Removes the first equal element; false when there is none.
  bool remove(const T& value) {
    int32_t index = indexOf(value);
    if (index < 0) return false;
    items_.erase(items_.begin() + index);
    return true;
  }
  void resize(int32_t size) { items_.resize(static_cast<size_t>(std::max(0, size))); }
  void clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::vector<T>& vector() { return items_; }
  const std::vector<T>& vector() const { return items_; }

private:
  static constexpr int32_t kMaxLength = 1 << 28;  // guards a wild index from allocating the machine
  std::vector<T> items_;
};

} // namespace runtime
