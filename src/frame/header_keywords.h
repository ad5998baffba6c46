// The twelve header keywords that decide which header lines the viewer shows.
#pragma once

#include "frame/keyword_slots.h"

struct HeaderKeywords : KeywordSlots<12> {
  // Slot 1 (index 0) "ALL" shows the whole article.
  HeaderKeywords() { set_keyword(0, "ALL"); }

  // The keyword entry window; changes the slots only when it is left with
  // Enter past the last field or Ctrl+W.
  void edit();
};
