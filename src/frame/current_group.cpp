// The group in use and the show-new switch, shared by both list screens.
#include "frame/current_group.h"

CurrentGroup& current_group() {
  static CurrentGroup group;
  return group;
}

int16_t& show_new() {
  static int16_t on = 1;
  return on;
}
