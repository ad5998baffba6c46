// One NDX index file: header checks and a cursor over its B-tree. There are
// no sibling links, so the cursor keeps a stack of (block, slot); every block
// is checked when it is read, and a walk that meets a block twice stops.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbase/dbf_read_file.h"

namespace dbase {

class NdxIndex {
 public:
  static constexpr int kBlock = 512;
  static constexpr int kMaxKeyLength = 100;
  // Far deeper than any tree of 512-byte blocks over a 32-bit record count.
  static constexpr size_t kMaxDepth = 32;

  // 0, or -1 when missing or its header is damaged.
  int open(const std::string& hostPath);
  void close();
  bool is_open() const { return file_.is_open(); }

  int key_length() const { return keyLength_; }
  int key_type() const { return keyType_; }
  const std::string& expression() const { return expression_; }

  // Cursor moves: 0 positioned on an entry, 1 no entry there (end or start
  // passed), -1 a damaged block on the way (the cursor is then unset).
  int first();
  int last();
  int next();
  int prev();
  // Positions on the first entry whose key, over the first key.size() bytes
  // (at most the key length), is not smaller than key. Same results.
  int seek(std::string_view key);
  // Positions on the entry of record recno, trying the entries equal to key
  // first and then the whole index: 0, 1 when absent, -1 damage.
  int find_record(std::string_view key, long recno);

  // For keys (each followed by `suffix`, cut to the key length) in ascending
  // order, the record number of the entry seek() of each stops at, when that
  // entry's key begins with it, else 0; whether that record is live is left
  // to the caller. One in-order walk up to the entry of the last key, which
  // checks on its way that it finds what the seeks find: the leaf keys and
  // the separators ascend in the walk's order, so that every separator lies
  // between the keys of the subtrees to its left and right. 0 done; 1 when
  // the walk cannot stand in for the seeks (keys or index out of order); -1
  // when a block is damaged. The cursor is unset afterwards. `openEnd` is
  // the record number of the entry the walk ended at when it ended there
  // with some key not matched, else -1: a seek that meets a dead record
  // goes on to the entries after it, which the walk did not check.
  int match_sorted(const std::vector<std::string_view>& keys, std::string_view suffix,
                   std::vector<long>& recnos, long& openEnd);

  bool positioned() const { return !stack_.empty(); }
  void unset() { stack_.clear(); }
  // The entry under the cursor; only valid while positioned().
  long current_recno() const;
  std::string_view current_key() const;

 private:
  struct Frame {
    uint32_t block = 0;
    int slot = 0;
    int count = 0;
    bool leaf = true;
    std::array<unsigned char, kBlock> data;  // read in place, never cleared
  };

  int load_block(uint32_t block, Frame& f) const;
  int push(uint32_t block, bool atEnd);
  struct Match;
  int match_node(uint32_t block, std::size_t depth, Match& m);
  int check_entries(const unsigned char* data, int& count, bool& leaf) const;
  int settle_forward();
  int settle_backward();
  void restart_walk(bool forward);
  void turn(bool forward);
  uint32_t child(const Frame& f, int slot) const;
  const unsigned char* entry(const Frame& f, int slot) const;
  int compare_prefix(const unsigned char* key, std::string_view want) const;
  bool visit(uint32_t block);
  [[gnu::noinline]] void grow_visits(std::size_t words);
  void forget_visits();

  ReadFile file_;
  uint32_t root_ = 0;
  uint32_t blocks_ = 0;  // whole blocks present in the file
  int keyLength_ = 0;
  int entryLength_ = 0;
  int keyType_ = 0;
  std::string expression_;

  std::vector<Frame> stack_;
  // One bit a block: the blocks met since the walk began.
  std::vector<uint64_t> visited_;
  bool forward_ = true;
};

}  // namespace dbase
