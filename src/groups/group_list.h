// The group list screen: the caller's joined groups and the group commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "groups/group_table.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/memory.h"
#include "platform/kit/menu.h"

class GroupList {
 public:
  static constexpr int kSlotSize = 65;
  static constexpr const char* kDead = "###############";

  // Start-up: (maxGroups + 1) slots of 65 bytes. False when it cannot be had.
  bool allocate(int maxGroups);
  void release();

  // -1 quit, 0 a group was opened, 2 show the list again.
  int run(int code);
  // The next entry with new articles after the highlight, or -1 (quit).
  int next_new();
  // -1 quit, 0 go on.
  int dispatch(int key);
  void draw_status();
  int ask_quit();
  void show_help();

  // Entry i's text (at most 64 characters).
  std::string entry(int i) const;
  // The length of entry(i), without copying it.
  int entry_length(int i) const;
  void set_entry(int i, std::string_view text);
  static bool has_new_articles(const std::string& entry);
  static bool is_dead(const std::string& entry);

  int count = 0;
  int longest = 0;
  int state = 0;  // 0 not loaded, 1 loaded, 2 reload wanted
  int highlight = -1;
  bool openFailed = false;

 private:
  int load();
  // Turns slot i, holding a joined name of `length` characters, into its
  // list text: its case says whether it has new articles, " *" that it is
  // not in the table.
  // Gives the text's length.
  uint8_t classify(int i, std::size_t length, int32_t mark, const GroupTable::Found& found);
  // The first count slots, their texts `lengths` long, in case-insensitive
  // order, moved in place.
  void sort_entries(const std::vector<uint8_t>& lengths);
  int open_entry(int i);

  dos::TrackedBuffer slots_;
  int capacity_ = 0;
  std::unique_ptr<kit::Menu> menu_;
};

GroupList& group_list();
