// A table indexed by region number that holds only the slots ever written:
// a slot past them reads as a default value, and writing one makes room
// for it. The canvas keeps one entry per region this way, whatever the
// table's limit.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace zm {

template <class T>
class SlotTable {
 public:
  const T& operator[](std::size_t i) const { return i < slots_.size() ? slots_[i] : Default(); }
  T& operator[](std::size_t i) {
    if (i >= slots_.size()) slots_.resize(i + 1);
    reach_ = std::max(reach_, slots_.size());
    return slots_[i];
  }
  std::size_t size() const { return slots_.size(); }
  // The largest size() the table has had, clear() included.
  std::size_t reach() const { return reach_; }
  void clear() { slots_.clear(); }

 private:
  static const T& Default() {
    static const T value{};
    return value;
  }
  std::vector<T> slots_;
  std::size_t reach_ = 0;
};

}  // namespace zm
