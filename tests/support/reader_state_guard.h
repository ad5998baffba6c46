// Puts the reader's run-wide records back when the test scope ends, so that
// an early ASSERT cannot leave a changed setup, group or filter to the next
// test.
#pragma once

#include <cstdint>

#include "frame/current_group.h"
#include "frame/keyword_filter.h"
#include "frame/reader.h"

namespace tptest {

class ReaderStateGuard {
 public:
  ReaderStateGuard()
      : reader_(reader()),
        group_(current_group()),
        filter_(keyword_filter()),
        showNew_(show_new()) {}
  ~ReaderStateGuard() {
    reader() = reader_;
    current_group() = group_;
    keyword_filter() = filter_;
    show_new() = showNew_;
  }
  ReaderStateGuard(const ReaderStateGuard&) = delete;
  ReaderStateGuard& operator=(const ReaderStateGuard&) = delete;

 private:
  Reader reader_;
  CurrentGroup group_;
  KeywordFilter filter_;
  int16_t showNew_;
};

}  // namespace tptest
