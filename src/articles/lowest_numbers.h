// The lowest article numbers above a threshold, at most a given count of
// them, gathered while the group directory is scanned in whatever order it
// lists its files.
#pragma once

#include <cstdint>

class LowestNumbers {
 public:
  // `store` holds room for `capacity` numbers and outlives this object.
  LowestNumbers(int32_t* store, int capacity, int32_t threshold)
      : store_(store), capacity_(capacity < 0 ? 0 : capacity), threshold_(threshold) {}

  // Keeps `number` when it is above the threshold and among the lowest seen.
  void offer(int32_t number);
  // Puts the kept numbers in ascending order at the start of the store;
  // returns how many there are.
  int finish();

 private:
  // While scanning, the kept numbers form a max-heap: the highest kept one
  // is the first to go when a lower one comes.
  int32_t* store_;
  int capacity_;
  int32_t threshold_;
  int count_ = 0;
};
