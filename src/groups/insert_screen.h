// The screen for adding groups from the table to the join file.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/kit/menu.h"

class InsertScreen {
 public:
  static constexpr int kPageSize = 22;

  // The whole screen; sets GroupList state 2 when a group was added.
  static void run();

  // The page that starts at the table's current record: 0, or -1 when
  // nothing is left to offer (the box is shown).
  int build_page();
  // Reads records into the slots; the number of items offered.
  int fill_page(std::vector<kit::MenuItem>& items);
  // 1 when the current record's group must not be offered.
  int is_excluded(const std::string& name);
  // Appends the group (asking first when `ask`); true when it was added.
  bool add_group(const std::string& name, bool ask);
  // 1 done, 0 declined.
  int add_all();
  // 0 stay, -1 leave.
  int on_key(int key);
  void show_help();

 private:
  int rebuild();

  std::array<std::string, kPageSize> slots_;
  long pageStart_ = -1;
  std::unique_ptr<kit::Menu> menu_;
};
