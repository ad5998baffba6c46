// Reads NDX B-trees: header checks, descent for seeks and stack walks.
#include "platform/dbase/ndx_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/dbase/dbf_bytes.h"
#include "platform/dos/word_bytes.h"

namespace dbase {
namespace {

constexpr int kEntriesStart = 4;
// A match walk that has placed every key stops.
constexpr int kAllPlaced = 2;

// Two words in memcmp's order: compared as numbers once the first byte in
// memory is the highest.
[[gnu::always_inline]] inline int compare_words(const unsigned char* a, const unsigned char* b) {
  uint64_t x = word_bytes::load(reinterpret_cast<const char*>(a));
  uint64_t y = word_bytes::load(reinterpret_cast<const char*>(b));
  if (x == y)
    return 0;
  if constexpr (std::endian::native == std::endian::little) {
    x = __builtin_bswap64(x);
    y = __builtin_bswap64(y);
  }
  return x < y ? -1 : 1;
}

// memcmp's order, eight bytes a step: keys share long beginnings. The last
// step overlaps the one before it, whose bytes are equal by then.
[[gnu::always_inline]] inline int compare_bytes(const unsigned char* a, const unsigned char* b,
                                                std::size_t n) {
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i) {
      if (a[i] != b[i])
        return a[i] < b[i] ? -1 : 1;
    }
    return 0;
  }
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    if (int c = compare_words(a + i, b + i); c != 0)
      return c;
  }
  return i == n ? 0 : compare_words(a + n - 8, b + n - 8);
}

}  // namespace

int NdxIndex::open(const std::string& hostPath) {
  close();
  if (file_.open(hostPath) != 0)
    return -1;
  auto fail = [this] {
    close();
    return -1;
  };
  unsigned char head[kBlock];
  if (!file_.read_at(0, head, kBlock))
    return fail();
  blocks_ = static_cast<uint32_t>(std::min<long>(file_.size() / kBlock, UINT32_MAX));
  root_ = get_u32(head);
  keyLength_ = get_u16(head + 12);
  keyType_ = get_u16(head + 16);
  entryLength_ = get_u16(head + 18);
  if (root_ == 0 || root_ >= blocks_)
    return fail();
  if (keyLength_ < 1 || keyLength_ > kMaxKeyLength)
    return fail();
  if (entryLength_ < keyLength_ + 8 || kEntriesStart + entryLength_ + 4 > kBlock)
    return fail();
  if (keyType_ != 0 && keyType_ != 1)
    return fail();
  // Numeric keys are IEEE doubles.
  if (keyType_ == 1 && keyLength_ != 8)
    return fail();
  const char* expr = reinterpret_cast<const char*>(head + 24);
  expression_.assign(expr, strnlen(expr, kBlock - 24));
  // The root must at least be a readable node.
  if (push(root_, false) != 0)
    return fail();
  stack_.clear();
  forget_visits();
  return 0;
}

void NdxIndex::close() {
  file_.close();
  stack_.clear();
  visited_.clear();
  root_ = blocks_ = 0;
  keyLength_ = entryLength_ = keyType_ = 0;
  expression_.clear();
}

inline bool NdxIndex::visit(uint32_t block) {
  std::size_t word = block / 64;
  if (visited_.size() <= word) [[unlikely]]
    grow_visits(word + 1);
  uint64_t bit = uint64_t{1} << (block % 64);
  if (visited_[word] & bit)
    return false;
  visited_[word] |= bit;
  return true;
}

void NdxIndex::grow_visits(std::size_t words) {
  visited_.resize(words, 0);
}

void NdxIndex::forget_visits() {
  std::fill(visited_.begin(), visited_.end(), 0);
}

uint32_t NdxIndex::child(const Frame& f, int slot) const {
  return get_u32(f.data.data() + kEntriesStart + slot * entryLength_);
}

const unsigned char* NdxIndex::entry(const Frame& f, int slot) const {
  return f.data.data() + kEntriesStart + slot * entryLength_;
}

// Checks a block's entry count and child pointers.
int NdxIndex::check_entries(const unsigned char* data, int& count, bool& leaf) const {
  count = get_u16(data);
  if (kEntriesStart + count * entryLength_ + 4 > kBlock)
    return -1;
  leaf = get_u32(data + kEntriesStart) == 0;
  if (!leaf) {
    for (int i = 0; i <= count; ++i) {
      uint32_t c = get_u32(data + kEntriesStart + i * entryLength_);
      if (c == 0 || c >= blocks_)
        return -1;
    }
  }
  return 0;
}

// Reads a block into `f` and checks its entry count and child pointers.
int NdxIndex::load_block(uint32_t block, Frame& f) const {
  f.block = block;
  if (!file_.read_at(static_cast<long>(block) * kBlock, f.data.data(), kBlock))
    return -1;
  return check_entries(f.data.data(), f.count, f.leaf);
}

// Reads a block, checks it and puts it on the stack with the slot at its
// first or last position.
int NdxIndex::push(uint32_t block, bool atEnd) {
  if (block == 0 || block >= blocks_ || stack_.size() >= kMaxDepth)
    return -1;
  if (!visit(block))
    return -1;
  // Read straight into its place on the stack; taken off again when bad.
  Frame& f = stack_.emplace_back();
  if (load_block(block, f) != 0) {
    stack_.pop_back();
    return -1;
  }
  if (atEnd) {
    f.slot = f.leaf ? f.count - 1 : f.count;
  } else {
    f.slot = 0;
  }
  return 0;
}

// The state of one match_sorted walk.
struct NdxIndex::Match {
  const std::vector<std::string_view>& keys;
  std::string_view suffix;
  std::vector<long>& recnos;
  std::size_t length = 0;
  std::size_t next = 0;  // the first key not yet placed
  // A key as sought: its own bytes, then as many of the suffix's, the two
  // cut to the key length together.
  struct Sought {
    const unsigned char* own = nullptr;
    std::size_t ownLength = 0;
    std::size_t tailLength = 0;
  };
  Sought aimed;  // keys[next]
  // The key met last: in a block being walked, or copied into `kept` when
  // the walk leaves the block (its read buffer or copy may be reused).
  const unsigned char* last = nullptr;
  unsigned char kept[kMaxKeyLength];
  // Whether `last` is an entry known to lie below keys[next].
  bool lastBelow = false;
  // Two keys met out of order.
  bool disorder = false;
  // A key placed at an entry it does not match.
  bool missed = false;
  // The record number of the entry the walk ended at, once every key is
  // placed.
  long endRecno = -1;
  // The depth of the first leaf met; blocks above it are kept in the read
  // buffers while the leaves under them pass.
  std::size_t leafDepth = kMaxDepth;

  Sought aim(std::string_view key, std::size_t keyLength) const {
    std::size_t want = std::min(key.size() + suffix.size(), keyLength);
    std::size_t own = std::min(key.size(), want);
    return {reinterpret_cast<const unsigned char*>(key.data()), own, want - own};
  }

  // An index key over the length of a sought key: below, equal to or above
  // it.
  int compare_to(const Sought& key, const unsigned char* entryKey) const {
    if (int c = compare_bytes(entryKey, key.own, key.ownLength); c != 0)
      return c;
    return compare_bytes(entryKey + key.ownLength,
                         reinterpret_cast<const unsigned char*>(suffix.data()), key.tailLength);
  }

  // Byte j of key i followed by the suffix; j below its sought length.
  unsigned char sought(std::size_t i, std::size_t j) const {
    std::string_view key = keys[i];
    return static_cast<unsigned char>(j < key.size() ? key[j] : suffix[j - key.size()]);
  }

  // Keys a and b, each with the suffix and cut to the key length, in the
  // order of their seeks.
  int compare_keys(std::size_t a, std::size_t b) const {
    std::string_view ka = keys[a], kb = keys[b];
    std::size_t la = std::min(ka.size() + suffix.size(), length);
    std::size_t lb = std::min(kb.size() + suffix.size(), length);
    std::size_t common = std::min({ka.size(), kb.size(), la, lb});
    if (int c = compare_bytes(reinterpret_cast<const unsigned char*>(ka.data()),
                              reinterpret_cast<const unsigned char*>(kb.data()), common);
        c != 0)
      return c;
    // Past the shorter name the suffix takes part.
    std::size_t both = std::min(la, lb);
    for (std::size_t j = common; j < both; ++j) {
      unsigned char x = sought(a, j), y = sought(b, j);
      if (x != y)
        return x < y ? -1 : 1;
    }
    return la < lb ? -1 : (la > lb ? 1 : 0);
  }

  // Leaf keys and separators must ascend in the walk's order.
  bool ascends(const unsigned char* key) {
    if (last != nullptr && compare_bytes(key, last, length) < 0)
      return false;
    last = key;
    return true;
  }

  void keep_last() {
    if (last != nullptr && last != kept) {
      std::memcpy(kept, last, length);
      last = kept;
    }
  }

  // One leaf's entries, read in place: 0 when the walk goes on, kAllPlaced,
  // or 1 when an entry is below the key met last or the keys it passes are
  // out of order. Each key not yet placed that an entry is not below stops
  // there. After an entry, it is below the next key to place (or every key
  // is placed), which is all the next entry's order check needs when that
  // entry is not below the same key. Kept apart from the recursion so that
  // its state stays in registers.
  [[gnu::noinline]] int take_leaf(const unsigned char* entries, int count, int entryLength) {
    // In locals: the stores into recnos would make the members be read again.
    const std::string_view* all = keys.data();
    const std::size_t total = keys.size();
    const std::size_t keyLength = length;
    long* out = recnos.data();
    std::size_t at = next;
    Sought key = aimed;
    int r = 0;
    for (int slot = 0; slot < count && r == 0; ++slot) {
      const unsigned char* e = entries + slot * entryLength;
      const unsigned char* entryKey = e + 8;
      int c = compare_to(key, entryKey);
      if (c < 0 || !lastBelow) {
        if (!ascends(entryKey)) {
          r = 1;
          break;
        }
      } else {
        last = entryKey;
      }
      lastBelow = true;
      while (c >= 0) {
        if (c == 0)
          out[at] = static_cast<long>(get_u32(e + 4));
        else
          missed = true;
        if (++at == total) {
          endRecno = static_cast<long>(get_u32(e + 4));
          r = kAllPlaced;
          break;
        }
        key = aim(all[at], keyLength);
        int after = compare_to(key, entryKey);
        // An entry not below one key and below the next one puts the two
        // in order; two keys that stop at the same entry are compared
        // themselves.
        if (after >= 0 && compare_keys(at - 1, at) > 0) {
          disorder = true;
          r = 1;
          break;
        }
        c = after;
      }
    }
    next = at;
    aimed = key;
    return r;
  }

  // A separator: its order against the next entry is not known. It is
  // mostly the last key of its left child over the whole length, which the
  // library's compare goes over faster than words one by one.
  bool pass(const unsigned char* key) {
    lastBelow = false;
    if (last != nullptr && std::memcmp(key, last, length) < 0)
      return false;
    last = key;
    return true;
  }
};

int NdxIndex::match_sorted(const std::vector<std::string_view>& keys, std::string_view suffix,
                           std::vector<long>& recnos, long& openEnd) {
  openEnd = -1;
  recnos.assign(keys.size(), 0);
  if (!is_open() || keyType_ != 0)
    return -1;
  restart_walk(true);
  Match m{keys, suffix, recnos};
  m.length = static_cast<std::size_t>(keyLength_);
  if (!keys.empty())
    m.aimed = m.aim(keys[0], m.length);
  int r = keys.empty() ? 0 : match_node(root_, 0, m);
  chunk_pool().release_kept();
  forget_visits();
  if (r == kAllPlaced)
    r = 0;
  // The keys themselves in order, as each would be sought: those the walk
  // did not reach are checked here.
  for (std::size_t i = m.next + 1; i < keys.size() && !m.disorder; ++i)
    m.disorder = m.compare_keys(i - 1, i) > 0;
  if (m.disorder)
    r = 1;
  if (r != 0)
    recnos.assign(keys.size(), 0);
  else if (m.missed)
    openEnd = m.endRecno;
  return r;
}

int NdxIndex::match_node(uint32_t block, std::size_t depth, Match& m) {
  if (block == 0 || block >= blocks_ || depth >= kMaxDepth || !visit(block))
    return -1;
  const long offset = static_cast<long>(block) * kBlock;
  std::array<unsigned char, kBlock> copy;
  const unsigned char* data = file_.peek(offset, kBlock, depth < m.leafDepth);
  if (data == nullptr) {
    if (!file_.read_at(offset, copy.data(), kBlock))
      return -1;
    data = copy.data();
  }
  int count = 0;
  bool leaf = true;
  if (check_entries(data, count, leaf) != 0)
    return -1;
  if (leaf) {
    if (m.leafDepth == kMaxDepth)
      m.leafDepth = depth;
    // In place: nothing else is read until the leaf is done.
    int r = m.take_leaf(data + kEntriesStart, count, entryLength_);
    if (r != 1)
      m.keep_last();
    return r;
  }
  // The children's reads may reuse the chunk the block lies in.
  if (data != copy.data()) {
    std::memcpy(copy.data(), data, kBlock);
    data = copy.data();
  }
  for (int i = 0; i <= count; ++i) {
    const unsigned char* e = data + kEntriesStart + i * entryLength_;
    int r = match_node(get_u32(e), depth + 1, m);
    if (r != 0 && r != kAllPlaced)
      return r;
    // Once every key is placed the rest of the index plays no part, but for
    // the separator above each placed entry, which the seeks pass.
    if (i < count && !m.pass(e + 8))
      return 1;
    if (r == kAllPlaced) {
      m.keep_last();
      return r;
    }
  }
  m.keep_last();
  return 0;
}

// From the stack's top, moves forward to the next leaf entry at or after the
// current slots.
int NdxIndex::settle_forward() {
  for (;;) {
    if (stack_.empty())
      return 1;
    Frame& f = stack_.back();
    int limit = f.leaf ? f.count - 1 : f.count;
    if (f.slot > limit) {
      stack_.pop_back();
      if (!stack_.empty())
        ++stack_.back().slot;
      continue;
    }
    if (f.leaf)
      return 0;
    if (push(child(f, f.slot), false) != 0) {
      stack_.clear();
      return -1;
    }
  }
}

int NdxIndex::settle_backward() {
  for (;;) {
    if (stack_.empty())
      return 1;
    Frame& f = stack_.back();
    if (f.slot < 0) {
      stack_.pop_back();
      if (!stack_.empty())
        --stack_.back().slot;
      continue;
    }
    if (f.leaf)
      return 0;
    if (push(child(f, f.slot), true) != 0) {
      stack_.clear();
      return -1;
    }
  }
}

void NdxIndex::restart_walk(bool forward) {
  stack_.clear();
  stack_.reserve(kMaxDepth);
  forget_visits();
  forward_ = forward;
}

// A walk that changes direction may pass blocks it has seen; only the blocks
// on the current path count as visited from here on.
void NdxIndex::turn(bool forward) {
  if (forward_ == forward)
    return;
  forward_ = forward;
  forget_visits();
  for (const Frame& f : stack_) visit(f.block);
}

int NdxIndex::first() {
  if (!is_open())
    return -1;
  restart_walk(true);
  if (push(root_, false) != 0)
    return -1;
  return settle_forward();
}

int NdxIndex::last() {
  if (!is_open())
    return -1;
  restart_walk(false);
  if (push(root_, true) != 0)
    return -1;
  return settle_backward();
}

int NdxIndex::next() {
  if (stack_.empty())
    return 1;
  turn(true);
  ++stack_.back().slot;
  return settle_forward();
}

int NdxIndex::prev() {
  if (stack_.empty())
    return 1;
  turn(false);
  --stack_.back().slot;
  return settle_backward();
}

int NdxIndex::compare_prefix(const unsigned char* key, std::string_view want) const {
  size_t n = std::min(want.size(), static_cast<size_t>(keyLength_));
  return std::memcmp(key, want.data(), n);
}

int NdxIndex::seek(std::string_view key) {
  if (!is_open() || keyType_ != 0)
    return -1;
  restart_walk(true);
  if (push(root_, false) != 0)
    return -1;
  for (;;) {
    Frame& f = stack_.back();
    int slot = 0;
    while (slot < f.count && compare_prefix(entry(f, slot) + 8, key) < 0) ++slot;
    // Past every separator the right-most child is taken; past every leaf
    // entry the walk moves on to the next leaf.
    f.slot = slot;
    if (f.leaf)
      break;
    if (push(child(f, slot), false) != 0) {
      stack_.clear();
      return -1;
    }
  }
  return settle_forward();
}

int NdxIndex::find_record(std::string_view key, long recno) {
  if (keyType_ == 0) {
    int r = seek(key);
    while (r == 0 && compare_prefix(entry(stack_.back(), stack_.back().slot) + 8, key) == 0) {
      if (current_recno() == recno)
        return 0;
      r = next();
    }
    if (r < 0)
      return -1;
  }
  int r = 0;
  // The key may not be what the expression makes of the record; look everywhere.
  for (r = first(); r == 0; r = next()) {
    if (current_recno() == recno)
      return 0;
  }
  return r < 0 ? -1 : 1;
}

long NdxIndex::current_recno() const {
  if (stack_.empty())
    return 0;
  return static_cast<long>(get_u32(entry(stack_.back(), stack_.back().slot) + 4));
}

std::string_view NdxIndex::current_key() const {
  if (stack_.empty())
    return {};
  return {reinterpret_cast<const char*>(entry(stack_.back(), stack_.back().slot) + 8),
          static_cast<size_t>(keyLength_)};
}

}  // namespace dbase
