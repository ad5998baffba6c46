// The group list screen: the caller's joined groups and the group commands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "groups/folded_compare.h"
#include "groups/group_table.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/memory.h"
#include "platform/kit/menu.h"

class GroupList {
 public:
  static constexpr int kSlotSize = 65;
  static constexpr const char* kDead = "###############";

  // Start-up: a block of (maxGroups + 1) slots of 65 bytes. False when it
  // cannot be had.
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
  static bool has_new_articles(std::string_view entry);
  static bool is_dead(std::string_view entry);

  int count = 0;
  int longest = 0;
  int state = 0;  // 0 not loaded, 1 loaded, 2 reload wanted
  int highlight = -1;
  bool openFailed = false;

 private:
  int load();
  // Reads the joined groups into the block, each name's mark into `marks`,
  // and whether the names came in order. -1 when there is no join file.
  int read_joined(std::vector<int32_t>& marks, FollowOrder& order);
  // Turns entry i, a joined name, into its list text: its case says whether
  // it has new articles, " *" that it is not in the table.
  void classify(int i, uint8_t kind);
  void show_missing(int i);
  void mark_missing(int i);
  // The first count entries in case-insensitive order, stable; `inOrder`
  // when they are known to be so already.
  void sort_entries(bool inOrder);
  int open_entry(int i);
  // Entry i's text in place, valid until the entries change.
  std::string_view text(int i) const;
  // Where a text of the block may be written.
  char* place_of(std::string_view text);
  // Room for n more bytes behind the last text, the texts packed to the
  // front again when the block is used up.
  bool make_room(std::size_t n);

  // The texts lie back to back in the block, so that a list touches only
  // the pages its names need; each entry's text in place.
  dos::TrackedBuffer slots_;
  std::vector<std::string_view> texts_;
  std::size_t used_ = 0;
  int capacity_ = 0;
  std::unique_ptr<kit::Menu> menu_;
};

GroupList& group_list();
