// Lays out NDX index files: sorted entries packed into full leaves, then
// interior levels up to one root block.
#include "table_builder/ndx_writer.h"

#include <algorithm>
#include <bit>

namespace tables {
namespace {

// Builds an index bottom-up in a list of 512-byte blocks, block 0 being the header. Keys are first
// brought to their stored length and sorted, then cut into leaves. Each pass over the current
// level makes the level above it, until one block is left as the root. The header is filled last,
// because the root number and block count are known only then.
constexpr size_t kBlock = 512;

void put_u16(std::string& out, size_t at, unsigned v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put_u32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reassembles the value from its lowest byte up, the reverse of ndx_numeric_key. Sorting needs it,
// because the stored bytes of a double don't compare in numeric order.
double numeric_value(const std::string& key) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i)
    bits = (bits << 8) | static_cast<unsigned char>(key[static_cast<size_t>(i)]);
  return std::bit_cast<double>(bits);
}

// What the level above needs to know of a finished block: its number and the largest key below it.
struct Built {
  uint32_t block;
  std::string maxKey;
};

// An entry is a child block number, a record number and the key. Leaves pass child 0, interior
// blocks pass record 0. With entry length 88, slot 2 starts at 4 + 2 * 88 = 180.
void put_entry(std::string& blk, size_t slot, size_t entryLength, uint32_t child, uint32_t recno,
               const std::string* key) {
  size_t at = 4 + slot * entryLength;
  put_u32(blk, at, child);
  put_u32(blk, at + 4, recno);
  if (key != nullptr)
    blk.replace(at + 8, key->size(), *key);
}

}  // namespace

// Lowest byte first: 1.0 becomes six zero bytes, then F0 and 3F.
std::string ndx_numeric_key(double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  std::string out(8, '\0');
  for (size_t i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return out;
}

// The 8 bytes taken off are the count in front and the child number after the last key. Entry
// length 88 gives 504 / 88 = 5 keys.
int ndx_max_keys(int entryLength) {
  return (static_cast<int>(kBlock) - 8) / entryLength;
}

std::string ndx_image(const NdxLayout& layout, std::vector<NdxEntry> entries, std::string& err) {
  const int k = layout.keyLength;
  if (k < 1 || k > 100 || (layout.keyType != 0 && layout.keyType != 1) ||
      (layout.keyType == 1 && k != 8)) {
    err = "impossible key length or type for index " + layout.expression;
    return {};
  }
  // Key plus two 4-byte numbers, rounded up to a multiple of 4: a key of 80 gives 91 / 4 * 4 = 88.
  const size_t g = static_cast<size_t>((k + 8 + 3) / 4 * 4);
  const size_t maxKeys = static_cast<size_t>(ndx_max_keys(static_cast<int>(g)));
  for (auto& e : entries) {
    if (layout.keyType == 1 && e.key.size() != 8) {
      err = "numeric key of wrong size in index " + layout.expression;
      return {};
    }
    // Done before sorting, so that the order is that of the keys as stored, cut or padded.
    e.key.resize(static_cast<size_t>(k), ' ');
  }
  if (layout.keyType == 1) {
    std::stable_sort(entries.begin(), entries.end(), [](const NdxEntry& a, const NdxEntry& b) {
      return numeric_value(a.key) < numeric_value(b.key);
    });
  } else {
    // std::string compares char by char as unsigned char via char_traits.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NdxEntry& a, const NdxEntry& b) { return a.key < b.key; });
  }

  std::vector<std::string> blocks(1, std::string(kBlock, '\0'));
  // Hands out a number, not a reference, because a growing vector may move its blocks.
  auto new_block = [&blocks] {
    blocks.emplace_back(kBlock, '\0');
    return static_cast<uint32_t>(blocks.size() - 1);
  };

  std::vector<Built> level;
  size_t i = 0;
  // Runs at least once, so an empty list still gets a leaf with count 0 to serve as root.
  do {
    uint32_t b = new_block();
    size_t n = std::min(maxKeys, entries.size() - i);
    put_u16(blocks[b], 0, static_cast<unsigned>(n));
    for (size_t s = 0; s < n; ++s)
      put_entry(blocks[b], s, g, 0, entries[i + s].recno, &entries[i + s].key);
    level.push_back({b, n ? entries[i + n - 1].key : std::string(static_cast<size_t>(k), ' ')});
    i += n;
  } while (i < entries.size());

  // An interior block has one child more than it has keys.
  const size_t fanout = maxKeys + 1;
  while (level.size() > 1) {
    std::vector<size_t> sizes;
    for (size_t left = level.size(); left > 0; left -= std::min(left, fanout)) {
      sizes.push_back(std::min(left, fanout));
    }
    // A block with a single child has no key to steer by; borrow one.
    if (sizes.size() > 1 && sizes.back() == 1) {
      // With a fanout of 6, seven children would split into 6 and 1; this makes it 5 and 2.
      --sizes[sizes.size() - 2];
      ++sizes.back();
    }
    std::vector<Built> up;
    size_t at = 0;
    for (size_t size : sizes) {
      uint32_t b = new_block();
      put_u16(blocks[b], 0, static_cast<unsigned>(size - 1));
      // The right-most slot holds only its child: the block has no room for
      // a key there.
      for (size_t s = 0; s < size; ++s) {
        bool rightMost = s + 1 == size;
        put_entry(blocks[b], s, g, level[at + s].block, 0,
                  rightMost ? nullptr : &level[at + s].maxKey);
      }
      // The right-most child's key isn't stored in this block, but the level above needs it as the
      // largest key of the subtree.
      up.push_back({b, level[at + size - 1].maxKey});
      at += size;
    }
    level = std::move(up);
  }

  std::string& head = blocks[0];
  put_u32(head, 0, level[0].block);
  put_u32(head, 4, static_cast<uint32_t>(blocks.size()));
  put_u16(head, 12, static_cast<unsigned>(k));
  put_u16(head, 14, static_cast<unsigned>(maxKeys));
  put_u16(head, 16, static_cast<unsigned>(layout.keyType));
  put_u16(head, 18, static_cast<unsigned>(g));
  head[23] = layout.unique ? 1 : 0;
  // At most 487 bytes are copied, so the block's last byte stays zero and ends the text.
  head.replace(24, std::min(layout.expression.size(), kBlock - 25),
               layout.expression.substr(0, kBlock - 25));

  std::string out;
  out.reserve(blocks.size() * kBlock);
  for (const auto& blk : blocks) out += blk;
  return out;
}

}  // namespace tables
