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
#include "groups/join_entries.h"
#include "groups/join_file.h"
#include "groups/read_ranges_file.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/word_bytes.h"
#include "platform/kit/screen.h"
#include "posting/kept_text.h"

namespace {

// Keeps the joined groups as short texts in one allocated block, with texts_ as views into it, and
// runs the menu that picks one. load reads names and marks in join-file order, looks them up in
// the group table, records the result in the letter case of each text, sorts them and builds the
// menu. run loads when needed, shows the menu and passes a choice to open_entry, which fills the
// current group, or a key to dispatch. allocate must come before load, because the names are
// copied into its block.
constexpr int kEntryLength = GroupList::kSlotSize - 1;
constexpr const char* kNoJoinFile = "!!! NO JOIN FILE IN USER DIRECTORY !!!";

// What the table says of a joined group.
constexpr uint8_t kMissing = 0;
constexpr uint8_t kStale = 1;  // no new articles, or none the caller may read
constexpr uint8_t kFresh = 2;

}  // namespace

GroupList& group_list() {
  static GroupList instance;
  return instance;
}

bool GroupList::allocate(int maxGroups) {
  capacity_ = std::max(0, maxGroups);
  texts_.clear();
  used_ = 0;
  // One slot more than the capacity, as set_entry accepts index capacity_ too; 300 groups take 301
  // * 65 = 19565 bytes.
  if (!slots_.allocate(static_cast<std::size_t>(capacity_ + 1) * kSlotSize)) {
    capacity_ = 0;
    return false;
  }
  return true;
}

void GroupList::release() {
  // The menu goes first because its text callback reads this list. With menu_ empty, run loads
  // again whatever state says.
  menu_.reset();
  slots_.release();
  texts_.clear();
  used_ = 0;
  capacity_ = 0;
  count = 0;
}

// The view points into the block, so it goes stale when make_room packs the texts or release frees
// them; entry returns a copy instead.
std::string_view GroupList::text(int i) const {
  if (i < 0 || i > capacity_ || slots_.size() == 0 || i >= static_cast<int>(texts_.size()))
    return {};
  return texts_[static_cast<std::size_t>(i)];
}

std::string GroupList::entry(int i) const {
  return std::string(text(i));
}

int GroupList::entry_length(int i) const {
  return static_cast<int>(text(i).size());
}

// Turns a read-only view into a writable pointer by its offset; the view must lie inside the
// block.
char* GroupList::place_of(std::string_view text) {
  return slots_.data() + (text.data() - slots_.data());
}

bool GroupList::make_room(std::size_t n) {
  if (used_ + n <= slots_.size())
    return true;
  // Every text packed to the front again, the holes that texts moved or
  // shortened left behind dropped.
  std::string packed;
  // Packed through a copy, since after sorting the views no longer follow the order of the block
  // and moving texts in place could overwrite one not yet moved.
  packed.reserve(used_);
  for (std::string_view& text : texts_) {
    std::size_t at = packed.size();
    packed.append(text);
    text = std::string_view(slots_.data() + at, text.size());
  }
  std::memcpy(slots_.data(), packed.data(), packed.size());
  used_ = packed.size();
  return used_ + n <= slots_.size();
}

// A text that fits its old place is written there; a longer one goes behind the last used byte. A
// longer text must not itself point into the block, as make_room may move what it refers to.
void GroupList::set_entry(int i, std::string_view text) {
  if (i < 0 || i > capacity_ || slots_.size() == 0)
    return;
  // At most 64 characters, ending at a NUL.
  std::size_t n = std::min<std::size_t>(text.size(), kEntryLength);
  if (n > 0) {
    if (const void* nul = std::memchr(text.data(), '\0', n))
      n = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
  }
  auto k = static_cast<std::size_t>(i);
  if (k >= texts_.size())
    texts_.resize(k + 1, std::string_view(slots_.data(), 0));
  char* at = nullptr;
  if (n <= texts_[k].size()) {
    at = place_of(texts_[k]);
  } else {
    // The old text given up first: packing then always finds the room, as
    // every other text is 64 characters at most.
    texts_[k] = std::string_view(slots_.data(), 0);
    if (!make_room(n))
      return;
    at = slots_.data() + used_;
    used_ += n;
  }
  if (n > 0)
    std::memmove(at, text.data(), n);
  texts_[k] = std::string_view(at, n);
}

// Letter case carries the state: classify writes groups with new articles in lower case and the
// others in upper case, so "comp.lang" counts as new and "COMP.LANG" does not.
bool GroupList::has_new_articles(std::string_view entry) {
  for (std::size_t i = 0; i < 3 && i < entry.size(); ++i) {
    if (entry[i] >= 'a' && entry[i] <= 'z')
      return true;
  }
  return false;
}

bool GroupList::is_dead(std::string_view entry) {
  return entry.starts_with("####");
}

void GroupList::show_missing(int i) {
  std::string message = "GROUP ENTRY IN DBF NOT FOUND: ";
  message.append(texts_[static_cast<std::size_t>(i)]);
  // The prefix takes 30 characters, which leaves 46 for the name.
  if (message.size() > 76)
    message.resize(76);
  MessageBox::show(message);
}

void GroupList::mark_missing(int i) {
  std::string_view name = texts_[static_cast<std::size_t>(i)];
  // The suffix must fit the 64 characters of the slot.
  std::string marked(name.substr(0, std::min<std::size_t>(name.size(), kEntryLength - 2)));
  marked += " *";
  set_entry(i, marked);
}

// The order matters: the box shows the name as the join file spells it, before the case changes,
// and longest is taken before the " *" is added.
inline void GroupList::classify(int i, uint8_t kind) {
  if (kind == kMissing)
    show_missing(i);
  std::string_view name = texts_[static_cast<std::size_t>(i)];
  if (kind == kFresh)
    word_bytes::lower_text(place_of(name), name.size());
  else
    word_bytes::upper_text(place_of(name), name.size());
  longest = std::max(longest, static_cast<int>(name.size()));
  if (kind == kMissing)
    mark_missing(i);
}

void GroupList::sort_entries(bool inOrder) {
  // Comparing without case keeps the order independent of the new-article state that classify
  // writes into the letters.
  auto byText = [](std::string_view a, std::string_view b) { return folded_compare(a, b) < 0; };
  auto begin = texts_.begin();
  auto end = begin + count;
  // Already in order, a stable sort would leave it as it is; only the
  // places of the texts move.
  if (inOrder || std::is_sorted(begin, end, byText))
    return;
  std::stable_sort(begin, end, byText);
}

// Fills texts_ and marks in parallel, index for index, and stops at the capacity. On -1 both are
// left empty.
int GroupList::read_joined(std::vector<int32_t>& marks, FollowOrder& order) {
  texts_.clear();
  used_ = 0;
  marks.clear();
  order = FollowOrder();
  JoinEntries joined;
  if (joined.open() != 0)
    return -1;
  texts_.reserve(static_cast<std::size_t>(capacity_) + 1);
  marks.reserve(static_cast<std::size_t>(capacity_));
  std::string_view name;
  int32_t mark = 0;
  while (static_cast<int>(texts_.size()) < capacity_ && joined.next(name, mark)) {
    // Each name behind the one before it. The block holds 65 bytes for
    // every name of at most 64, so that the room never runs out here.
    std::size_t length = std::min<std::size_t>(name.size(), kEntryLength);
    if (used_ + length > slots_.size() && !make_room(length))
      break;
    char* at = slots_.data() + used_;
    word_bytes::copy_text(at, name.data(), length);
    used_ += length;
    texts_.emplace_back(at, length);
    marks.push_back(mark);
    std::size_t n = texts_.size();
    // Each name against the one before it, while either order still holds.
    if (n >= 2 && (order.bytes || order.folded)) {
      // Comparing neighbours is enough, as both orders are transitive. "abc" followed by "ABD"
      // breaks the byte order (97 before 65) but keeps the folded one.
      FollowOrder pair = follow_order(texts_[n - 2], texts_[n - 1]);
      order.bytes = order.bytes && pair.bytes;
      order.folded = order.folded && pair.folded;
    }
  }
  return 0;
}

int GroupList::load() {
  if (state == 2)
    menu_.reset();
  longest = 0;

  // Each joined name straight into the block, its mark beside.
  std::vector<int32_t> marks;
  FollowOrder order;
  if (read_joined(marks, order) != 0) {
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
    } while (read_joined(marks, order) != 0);
    // The insert screen took the whole screen, the status line with it.
    draw_status();
  }

  std::size_t joined = texts_.size();
  std::vector<uint8_t> kinds(joined, kMissing);
  // Articles read above a group's mark, out of order, are not new either.
  ReadRangesFile ranges;
  ranges.load();
  auto take = [this, &kinds, &marks, &ranges](std::size_t i, const GroupTable::Found& found) {
    int32_t mark = found.mayRead ? marks[i] : GroupTable::kNotFoundMark;
    bool fresh = GroupTable::has_new(found.high, mark);
    if (fresh && !ranges.empty())
      fresh = !ranges.of(texts_[i]).covers(mark + 1, found.high);
    kinds[i] = fresh ? kFresh : kStale;
  };
  group_table().look_up(texts_, order.bytes, take);
  bool anyMissing = false;
  for (std::size_t i = 0; i < joined; ++i) {
    classify(static_cast<int>(i), kinds[i]);
    anyMissing = anyMissing || kinds[i] == kMissing;
  }

  if (joined == 0) {
    MessageBox::show("!!! SORRY NO GROUPS FOR YOU !!!");
    exit_reader(0);
  }

  count = static_cast<int>(joined);
  // A " *" or its cut may move a missing group's text out of order.
  sort_entries(order.folded && !anyMissing);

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
  // Once a run: the caller hears of texts that were kept unsent.
  static bool keptTextsShown = false;
  if (!keptTextsShown) {
    keptTextsShown = true;
    show_kept_texts();
  }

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
      if (i < 0 || i >= count || is_dead(text(i)))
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
  // Upper case marks the group as seen, so next_new passes it by; this happens even when opening
  // fails below.
  set_entry(i, dos::upper_ascii(entry(i)));

  GroupTable& table = group_table();
  // find_group has to come first: may_read and the field reads below work on the record it found.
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
  // The join file lists the group under its alias, so the alias becomes the current name.
  if (match == JoinFile::Match::Alias)
    group.name = group.alias;
  group.readMark = mark;
  return 0;
}

// Searches from behind the highlight to the end, then from the top: with entry 3 of 10
// highlighted, 4 to 9 and then 0 to 3. When only the highlighted group is new, or none is, it asks
// about quitting and returns -1 for yes or the old highlight for no.
int GroupList::next_new() {
  int h = highlight;
  for (int j = h + 1; j < count; ++j) {
    if (has_new_articles(text(j)))
      return j;
  }
  for (int j = 0; j <= h && j < count; ++j) {
    if (!has_new_articles(text(j)))
      continue;
    if (j < h)
      return j;
    return ask_quit() ? -1 : h;
  }
  MessageBox::show("!!! THAT'S ALL NEW NEWS !!!");
  return ask_quit() ? -1 : h;
}
