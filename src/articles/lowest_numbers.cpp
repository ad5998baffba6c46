// A bounded max-heap over the number array.
#include "articles/lowest_numbers.h"

#include <algorithm>

void LowestNumbers::offer(int32_t number) {
  // 0 is what a name that is no article number gives.
  if (number <= 0 || number <= threshold_ || capacity_ == 0)
    return;
  if (count_ < capacity_) {
    store_[count_++] = number;
    std::push_heap(store_, store_ + count_);
    return;
  }
  if (number >= store_[0])
    return;
  std::pop_heap(store_, store_ + count_);
  store_[count_ - 1] = number;
  std::push_heap(store_, store_ + count_);
}

int LowestNumbers::finish() {
  std::sort_heap(store_, store_ + count_);
  return count_;
}
