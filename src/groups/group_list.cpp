// The group list: loading the joined groups, choosing one and opening it.
#include "groups/group_list.h"

#include <algorithm>
#include <cstring>

#include "frame/confirm_box.h"
#include "frame/current_group.h"
#include "frame/exit_reader.h"
#include "frame/message_box.h"
#include "frame/reader.h"
#include "frame/text_utils.h"
#include "groups/folded_compare.h"
#include "groups/group_table.h"
#include "groups/insert_screen.h"
#include "groups/join_file.h"
#include "platform/dos/ascii_case.h"
#include "platform/kit/screen.h"

namespace {

constexpr int kEntryLength = GroupList::kSlotSize - 1;
constexpr const char* kNoJoinFile = "!!! NO JOIN FILE IN USER DIRECTORY !!!";

}  // namespace

GroupList& group_list() {
  static GroupList instance;
  return instance;
}

bool GroupList::allocate(int maxGroups) {
  capacity_ = std::max(0, maxGroups);
  if (!slots_.allocate(static_cast<std::size_t>(capacity_ + 1) * kSlotSize)) {
    capacity_ = 0;
    return false;
  }
  return true;
}

void GroupList::release() {
  menu_.reset();
  slots_.release();
  capacity_ = 0;
  count = 0;
}

std::string GroupList::entry(int i) const {
  if (i < 0 || i > capacity_ || slots_.size() == 0)
    return "";
  const char* slot = const_cast<dos::TrackedBuffer&>(slots_).data() + i * kSlotSize;
  return std::string(slot, strnlen(slot, kEntryLength));
}

int GroupList::entry_length(int i) const {
  if (i < 0 || i > capacity_ || slots_.size() == 0)
    return 0;
  const char* slot = const_cast<dos::TrackedBuffer&>(slots_).data() + i * kSlotSize;
  return static_cast<int>(strnlen(slot, kEntryLength));
}

void GroupList::set_entry(int i, std::string_view text) {
  if (i < 0 || i > capacity_ || slots_.size() == 0)
    return;
  char* slot = slots_.data() + i * kSlotSize;
  std::size_t n = std::min<std::size_t>(text.size(), kEntryLength);
  std::memcpy(slot, text.data(), n);
  slot[n] = '\0';
}

bool GroupList::has_new_articles(const std::string& entry) {
  for (std::size_t i = 0; i < 3 && i < entry.size(); ++i) {
    if (entry[i] >= 'a' && entry[i] <= 'z')
      return true;
  }
  return false;
}

bool GroupList::is_dead(const std::string& entry) {
  return entry.starts_with("####");
}

uint8_t GroupList::classify(int i, std::size_t length, int32_t mark,
                            const GroupTable::Found& found) {
  char* slot = slots_.data() + i * kSlotSize;
  int32_t high = 0;
  bool missing = found.recno == 0;
  if (missing) {
    std::string message = "GROUP ENTRY IN DBF NOT FOUND: ";
    message.append(slot, length);
    if (message.size() > 76)
      message.resize(76);
    MessageBox::show(message);
    mark = GroupTable::kNotFoundMark;
  } else {
    if (!found.mayRead)
      mark = GroupTable::kNotFoundMark;
    high = found.high;
  }
  bool fresh = GroupTable::has_new(high, mark);
  for (std::size_t k = 0; k < length; ++k)
    slot[k] = fresh ? dos::lower_ascii(slot[k]) : dos::upper_ascii(slot[k]);
  longest = std::max(longest, static_cast<int>(length));
  if (missing) {
    // The suffix must fit the 64 characters of the slot.
    std::size_t at = std::min<std::size_t>(length, kEntryLength - 2);
    std::memcpy(slot + at, " *", 3);
    length = at + 2;
  }
  return static_cast<uint8_t>(length);
}

void GroupList::sort_entries(const std::vector<uint8_t>& lengths) {
  auto text = [this, &lengths](int i) {
    return std::string_view(slots_.data() + i * kSlotSize, lengths[static_cast<std::size_t>(i)]);
  };
  auto byText = [&text](int a, int b) { return folded_compare(text(a), text(b)) < 0; };
  // Already in order, a stable sort would leave it as it is.
  int i = 1;
  while (i < count && !byText(i, i - 1)) ++i;
  if (i >= count)
    return;
  std::vector<int> order(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) order[static_cast<std::size_t>(k)] = k;
  std::stable_sort(order.begin(), order.end(), byText);
  // Slot k takes the text of slot order[k]: each cycle of the permutation
  // moved round through one spare slot.
  char spare[kSlotSize];
  std::vector<bool> placed(static_cast<std::size_t>(count), false);
  for (int start = 0; start < count; ++start) {
    if (placed[static_cast<std::size_t>(start)] || order[static_cast<std::size_t>(start)] == start)
      continue;
    std::memcpy(spare, slots_.data() + start * kSlotSize, kSlotSize);
    int k = start;
    for (;;) {
      placed[static_cast<std::size_t>(k)] = true;
      int from = order[static_cast<std::size_t>(k)];
      if (from == start) {
        std::memcpy(slots_.data() + k * kSlotSize, spare, kSlotSize);
        break;
      }
      std::memcpy(slots_.data() + k * kSlotSize, slots_.data() + from * kSlotSize, kSlotSize);
      k = from;
    }
  }
}

int GroupList::load() {
  if (state == 2)
    menu_.reset();
  longest = 0;

  // Each joined name straight into its slot, its length and mark beside.
  std::vector<std::string_view> names;
  std::vector<int32_t> marks;
  names.reserve(static_cast<std::size_t>(capacity_));
  marks.reserve(static_cast<std::size_t>(capacity_));
  auto take = [this, &names, &marks](std::string_view name, int32_t mark) {
    int i = static_cast<int>(names.size());
    set_entry(i, name);
    names.emplace_back(slots_.data() + i * kSlotSize, name.size());
    marks.push_back(mark);
  };
  if (JoinFile::read_entries(capacity_, take) != 0) {
    MessageBox::show(kNoJoinFile);
    count = 0;
    do {
      if (ConfirmBox::ask(" Insert newsgroups (Y/N) ? ") == 0)
        return -1;
      if (JoinFile::create() != 0) {
        MessageBox::show("!!! CAN'T CREATE JOIN FILE !!!");
        return -1;
      }
      InsertScreen::run();
      names.clear();
      marks.clear();
    } while (JoinFile::read_entries(capacity_, take) != 0);
    // The insert screen took the whole screen, the status line with it.
    draw_status();
  }

  std::vector<GroupTable::Found> found;
  group_table().look_up(names, found);
  std::vector<uint8_t> lengths(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    lengths[i] = classify(static_cast<int>(i), names[i].size(), marks[i], found[i]);

  if (names.empty()) {
    MessageBox::show("!!! SORRY NO GROUPS FOR YOU !!!");
    exit_reader(0);
  }

  count = static_cast<int>(names.size());
  sort_entries(lengths);

  if (dos::free_memory() < static_cast<long>(count) * 150) {
    MessageBox::show("!!! OUT OF MEMORY, YOU CAN'T GET ALL GROUPS !!!");
    // Keep one entry at least: an empty menu has nothing to show or open.
    count = std::max(1, count / 4);
  }

  int longestEntry = 0;
  for (int i = 0; i < count; ++i) longestEntry = std::max(longestEntry, entry_length(i));
  kit::MenuOptions options;
  options.longestText = longestEntry;
  options.leaveLo = 33;
  options.leaveHi = 122;
  options.firstCharSelect = false;
  menu_ = std::make_unique<kit::Menu>(
      1, 38 - longest / 2, count, [this](int i) { return entry(i); }, 1000, options);
  menu_->set_title(" Groups ", 15);
  menu_->set_border(kit::kDoubleBorder, 7);

  if (state == 2) {
    highlight = std::clamp(kit::last_highlight(), 0, count - 1);
  } else {
    highlight = -1;
    int next = next_new();
    highlight = next >= 0 ? next : 0;
  }
  menu_->set_highlight(highlight);
  state = 1;
  return 0;
}

int GroupList::run(int code) {
  openFailed = false;
  if (code == 1 && state == 1 && highlight >= 0 && highlight < count) {
    return open_entry(highlight);
  }

  draw_status();
  if (state == 0 || state == 2 || !menu_) {
    if (load() != 0)
      return -1;
  }
  kit::park_cursor();

  for (;;) {
    if (highlight < 0)
      highlight = kit::last_highlight();
    highlight = std::clamp(highlight, 0, count - 1);
    menu_->set_highlight(highlight);
    kit::MenuResult result = menu_->run();
    highlight = menu_->highlight();
    menu_->hide();
    if (result.chosen && result.value >= 1000) {
      int i = result.value - 1000;
      if (i < 0 || i >= count || is_dead(entry(i)))
        continue;
      highlight = i;
      return open_entry(i);
    }
    if (result.chosen)
      continue;
    if (dispatch(result.key) == -1)
      return -1;
    if (state == 2)
      return 2;
  }
}

int GroupList::open_entry(int i) {
  openFailed = false;
  std::string name = dos::lower_ascii(entry(i));
  set_entry(i, dos::upper_ascii(entry(i)));

  GroupTable& table = group_table();
  if (table.find_group(name, true) != 0 || table.may_read() != 1) {
    MessageBox::show("!!! GROUP ENTRY NOT FOUND OR NO RIGHT TO READ !!!");
    openFailed = true;
    return 2;
  }
  CurrentGroup& group = current_group();
  reader().groupDir = table.text(table.fDir, 140);
  group.name = dos::upper_ascii(table.text(table.fGrpName, 120));
  group.alias = dos::upper_ascii(table.text(table.fAlias, 120));
  group.index = i;

  JoinFile::Match match = JoinFile::Match::None;
  int32_t mark = 0;
  if (JoinFile::find_line(group.name, group.alias, match, mark) != 0) {
    MessageBox::show(kNoJoinFile);
    return -1;
  }
  if (match == JoinFile::Match::Alias)
    group.name = group.alias;
  group.readMark = mark;
  return 0;
}

int GroupList::next_new() {
  int h = highlight;
  for (int j = h + 1; j < count; ++j) {
    if (has_new_articles(entry(j)))
      return j;
  }
  for (int j = 0; j <= h && j < count; ++j) {
    if (!has_new_articles(entry(j)))
      continue;
    if (j < h)
      return j;
    return ask_quit() ? -1 : h;
  }
  MessageBox::show("!!! THAT'S ALL NEW NEWS !!!");
  return ask_quit() ? -1 : h;
}
