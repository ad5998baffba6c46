// A bounded max-heap over the number array while scanning; afterwards the
// order a page at a time (nth_element, then a sort of the page).
#include "articles/lowest_numbers.h"

#include <algorithm>

void LowestNumbers::offer(int32_t number) {
  // 0 is what a name that is no article number gives.
  if (number <= 0 || number <= threshold_ || capacity_ == 0)
    return;
  if (count_ < capacity_) {
    store_[count_++] = number;
    return;
  }
  if (!heap_) {
    std::make_heap(store_, store_ + count_);
    heap_ = true;
  }
  if (number >= store_[0])
    return;
  std::pop_heap(store_, store_ + count_);
  store_[count_ - 1] = number;
  std::push_heap(store_, store_ + count_);
}

int32_t LowestNumbers::nth(int i, int step) {
  if (i >= ordered_) {
    int end = std::min(count_, std::max(i + 1, ordered_ + std::max(step, 1)));
    if (end < count_)
      std::nth_element(store_ + ordered_, store_ + end, store_ + count_);
    std::sort(store_ + ordered_, store_ + end);
    ordered_ = end;
  }
  return store_[i];
}

int LowestNumbers::finish() {
  std::sort(store_ + ordered_, store_ + count_);
  ordered_ = count_;
  return count_;
}
