// The lowest article numbers above a threshold, at most a given count of
// them, gathered while the group directory is scanned in whatever order it
// lists its files, then put in ascending order only as far as they are used.
#pragma once

#include <cstdint>

class LowestNumbers {
 public:
  // `store` holds room for `capacity` numbers and outlives this object.
  LowestNumbers(int32_t* store, int capacity, int32_t threshold)
      : store_(store), capacity_(capacity < 0 ? 0 : capacity), threshold_(threshold) {}

  // Keeps `number` when it is above the threshold and among the lowest seen.
  // Only before count(), nth() or finish().
  void offer(int32_t number);
  int count() const { return count_; }
  // The i-th lowest kept number (from 0, below count()). Puts at least
  // `step` more of them in order when i is past the ordered ones.
  int32_t nth(int i, int step);
  // Puts all kept numbers in ascending order at the start of the store;
  // returns how many there are.
  int finish();

 private:
  // Until the store is full the numbers are only appended; from then on they
  // form a max-heap, so that the highest kept one is the first to go when a
  // lower one comes.
  int32_t* store_;
  int capacity_;
  int32_t threshold_;
  int count_ = 0;
  bool heap_ = false;
  int ordered_ = 0;  // store_[0, ordered_) ascending, all below the rest
};
