// Puts the parts of one yEnc binary together.
#include "uu/yenc_assembler.h"

#include <cstdio>
#include <map>

#include "uu/crc32.h"
#include "uu/name_check.h"

namespace uu {
namespace {

// Selects the parts that belong to the binary of the first block, checks them and joins them, or
// reports why that fails. assemble_yenc hands a piece without a part number to single_part and
// numbered ones to multi_part, and both run check_part on their pieces. Faults collect in one
// string, and that string being empty is the condition for the next step, so joined data is only
// looked at once its parts have passed. The output is assigned after the last check and stays
// untouched on failure.
std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

std::string part_label(const YencPiece& p) {
  if (p.part == 0)
    return "the data";
  return "part " + std::to_string(p.part) + (p.total > 0 ? " of " + std::to_string(p.total) : "");
}

void add(std::string& faults, const std::string& fault) {
  faults += (faults.empty() ? "" : "; ") + fault;
}

// The faults of one part on its own: a cut-off block, a wrong size or CRC.
void check_part(const YencPiece& p, std::string& faults) {
  std::string label = part_label(p);
  // One fault is enough for a cut-off block; a size mismatch would only be its consequence.
  if (!p.hasEnd) {
    add(faults, label + " breaks off before its =yend line");
    return;
  }
  if (p.part > 0 && p.begin <= 0) {
    add(faults, label + " has no =ypart line");
    return;
  }
  long long got = static_cast<long long>(p.data.size());
  // A size of -1 means the line gave none. The =ypart range is inclusive, so begin 101 and end 200
  // stand for 100 bytes.
  if (p.endSize >= 0 && p.endSize != got)
    add(faults, label + " holds " + std::to_string(got) + " bytes, its =yend line says " +
                    std::to_string(p.endSize));
  else if (p.part > 0 && p.end >= p.begin && p.begin > 0 && p.end - p.begin + 1 != got)
    add(faults, label + " holds " + std::to_string(got) + " bytes, its =ypart line says " +
                    std::to_string(p.end - p.begin + 1));
  bool single = p.part == 0;
  // In a numbered part crc32 covers the whole file, so only pcrc32 can be compared here;
  // multi_part checks the other after joining. A single part accepts either and prefers crc32.
  bool hasCheck = single ? (p.hasCrc || p.hasPcrc) : p.hasPcrc;
  uint32_t want = single ? (p.hasCrc ? p.crc : p.pcrc) : p.pcrc;
  if (hasCheck && crc32_of(p.data) != want)
    add(faults, label + " does not match its CRC (" + hex(crc32_of(p.data)) + ", should be " +
                    hex(want) + ")");
}

int single_part(const YencPiece& p, Binary& out, std::string& message) {
  std::string faults;
  check_part(p, faults);
  if (faults.empty() && p.size >= 0 && p.size != static_cast<long long>(p.data.size()))
    add(faults, "the file holds " + std::to_string(p.data.size()) +
                    " bytes, its =ybegin line says " + std::to_string(p.size));
  if (!faults.empty()) {
    message = faults;
    return -1;
  }
  out = Binary();
  out.name = p.name;
  out.data = p.data;
  return 0;
}

int multi_part(const std::vector<const YencPiece*>& parts, Binary& out, std::string& message,
               std::vector<std::string>& notes) {
  const YencPiece& first = *parts.front();
  // Each part once, by its number; a copy found again is ignored.
  std::map<int, const YencPiece*> byNumber;
  for (const YencPiece* p : parts) {
    if (!byNumber.emplace(p->part, p).second)
      notes.push_back("part " + std::to_string(p->part) + " found again; the first copy is used");
  }
  std::string faults;
  // The count is a number from the text: the missing parts are named up to a
  // few, the rest counted.
  constexpr int kNamed = 5;
  // A total of 0 means none was stated: the loop is then skipped, and gaps show up only in the
  // byte ranges. With total 9 and parts 1 and 2 present, 3 to 7 are named and "2 more parts are
  // missing" follows.
  int total = first.total;
  int missing = 0;
  for (int k = 1; k <= total; ++k) {
    if (byNumber.find(k) != byNumber.end())
      continue;
    if (++missing <= kNamed)
      add(faults, "part " + std::to_string(k) + " of " + std::to_string(total) + " is missing");
  }
  if (missing > kNamed)
    add(faults, std::to_string(missing - kNamed) + " more parts are missing");
  for (const auto& [number, p] : byNumber) check_part(*p, faults);
  // The parts in the order of their byte ranges, each starting where the
  // one before it ended.
  std::map<long long, const YencPiece*> byBegin;
  for (const auto& [number, p] : byNumber) byBegin.emplace(p->begin, p);
  long long next = 1;
  std::string data;
  // Joining relies on check_part having turned down parts without a =ypart line, whose begin would
  // be 0.
  if (faults.empty()) {
    for (const auto& [begin, p] : byBegin) {
      // After a first part of 100 bytes next is 101. A begin of 151 reports bytes 101 to 150 as
      // missing, while a begin of 51 is an overlap.
      if (begin != next) {
        add(faults, begin > next ? "the bytes " + std::to_string(next) + " to " +
                                       std::to_string(begin - 1) + " are missing"
                                 : part_label(*p) + " overlaps the part before it");
        break;
      }
      data += p->data;
      next = begin + static_cast<long long>(p->data.size());
    }
  }
  // Without a total, this is where a lost last part is noticed: 300 joined bytes against a size of
  // 500 report 301 to 500 as missing.
  if (faults.empty() && first.size >= 0 && first.size != static_cast<long long>(data.size()))
    add(faults, total > 0 ? "the parts hold " + std::to_string(data.size()) +
                                " bytes, the =ybegin line says " + std::to_string(first.size)
                          : "the bytes " + std::to_string(data.size() + 1) + " to " +
                                std::to_string(first.size) + " are missing");
  if (faults.empty()) {
    for (const auto& [number, p] : byNumber) {
      if (p->hasCrc && crc32_of(data) != p->crc) {
        add(faults, "the whole file does not match its CRC (" + hex(crc32_of(data)) +
                        ", should be " + hex(p->crc) + ")");
        break;
      }
    }
  }
  if (!faults.empty()) {
    message = faults;
    return -1;
  }
  out = Binary();
  out.name = first.name;
  out.data = std::move(data);
  return 0;
}

}  // namespace

int assemble_yenc(const std::vector<YencPiece>& pieces, Binary& out, std::string& message,
                  std::vector<std::string>& notes) {
  if (pieces.empty()) {
    message = "no yEnc data found";
    return -1;
  }
  // The binary of the first =ybegin line; parts of another name are left.
  const YencPiece& first = pieces.front();
  if (first.part == 0)
    return single_part(first, out, message);
  std::vector<const YencPiece*> parts;
  bool others = false;
  for (const auto& p : pieces) {
    // The first piece passes this test itself, so multi_part gets a non-empty list with that piece
    // at its front. The pointers refer into the caller's vector.
    if (p.part > 0 && p.name == first.name && p.size == first.size)
      parts.push_back(&p);
    else
      others = true;
  }
  int rc = multi_part(parts, out, message, notes);
  if (rc == 0 && others)
    notes.push_back("yEnc data of another file left out; only " + shown_name(first.name) +
                    " is decoded");
  return rc;
}

}  // namespace uu
