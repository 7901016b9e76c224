// A list of at most three, held in place rather than on the heap: a
// record's voices, its pairs of voices, and what is told of each. A record
// has two voices or three, so no such list ever holds more.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

namespace counterpoint::render {

template <typename T>
class UpToThree {
 public:
  UpToThree() = default;
  UpToThree(std::initializer_list<T> items) {
    for (const T& item : items) push_back(item);
  }

  void push_back(const T& item) {
    if (size_ == items_.size()) throw std::length_error("more than three voices");
    items_[size_++] = item;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t at) { return items_[at]; }
  const T& operator[](size_t at) const { return items_[at]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

  friend bool operator==(const UpToThree& a, const UpToThree& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<T, 3> items_{};
  size_t size_ = 0;
};

}  // namespace counterpoint::render
