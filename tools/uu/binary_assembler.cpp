// Puts the pieces of one binary together.
#include "uu/binary_assembler.h"

#include <map>

#include "uu/name_check.h"

namespace uu {
namespace {

// Chooses the pieces and their order, then checks where begin and end lines stand before joining
// the data. One piece with a section number is enough to select section order, and pieces without
// a number are then ignored; otherwise the begin and end lines alone decide. The output and the
// notes change only on success, so a caller can try again with more pieces after a failure.
int fail(std::string& message, std::string text) {
  message = std::move(text);
  return -1;
}

// Pieces in section order, each section once. The table holds only the
// sections found: the count is a number from the text and sizes nothing.
int by_section(const std::vector<Piece>& pieces, std::vector<const Piece*>& order,
               std::string& message, std::vector<std::string>& notes) {
  // The first numbered piece fixes the total, and pieces naming another total are left out below.
  int count = 0;
  for (const auto& p : pieces) {
    if (p.section.number > 0) {
      count = p.section.count;
      break;
    }
  }
  std::map<int, const Piece*> found;
  for (const auto& p : pieces) {
    if (p.section.number == 0 || p.section.count != count)
      continue;
    if (!found.emplace(p.section.number, &p).second)
      notes.push_back("section " + std::to_string(p.section.number) +
                      " found again; the first copy is used");
  }
  // The map runs in ascending order, so the first gap ends the walk: with sections 1, 2 and 4 of
  // 4, next stays at 3 and section 3 is reported missing.
  int next = 1;
  for (const auto& [number, piece] : found) {
    if (number != next)
      break;
    order.push_back(piece);
    ++next;
  }
  if (next <= count)
    return fail(message, "incomplete: section " + std::to_string(next) + " of " +
                             std::to_string(count) + " is missing");
  return 0;
}

// Pieces in the order found, from the begin line to the end.
int in_file_order(const std::vector<Piece>& pieces, std::vector<const Piece*>& order,
                  std::string& message) {
  std::size_t first = 0;
  // Pieces without data may precede the begin line; data there would have no place in the binary.
  while (first < pieces.size() && !pieces[first].hasBegin) {
    if (!pieces[first].data.empty())
      return fail(message, "encoded data before the begin line: parts out of order");
    ++first;
  }
  if (first == pieces.size())
    return fail(message, "no begin line found");
  for (std::size_t i = first; i < pieces.size(); ++i) {
    if (i > first && pieces[i].hasBegin)
      return fail(message, "a new begin line before the end of " + shown_name(pieces[first].name));
    order.push_back(&pieces[i]);
    // Pieces after the first end line are not looked at, so another binary may follow.
    if (pieces[i].hasEnd)
      return 0;
  }
  return fail(message,
              "the data of " + shown_name(pieces[first].name) + " breaks off: parts missing");
}

bool has_sections(const std::vector<Piece>& pieces) {
  for (const auto& p : pieces) {
    if (p.section.number > 0)
      return true;
  }
  return false;
}

}  // namespace

int assemble(const std::vector<Piece>& pieces, Binary& out, std::string& message,
             std::vector<std::string>& notes) {
  std::vector<const Piece*> order;
  std::vector<std::string> found;
  bool sections = has_sections(pieces);
  int rc =
      sections ? by_section(pieces, order, message, found) : in_file_order(pieces, order, message);
  if (rc != 0)
    return rc;
  if (!order.front()->hasBegin)
    return fail(message, "section 1 holds no begin line");
  // Section order says nothing about begin and end lines, so they are checked here: begin only in
  // the first piece, end only in the last.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    if (order[i]->hasEnd)
      return fail(message, "the data ends before the last section");
    if (i > 0 && order[i]->hasBegin)
      return fail(message, "a begin line inside the data");
  }
  // The loop stops short of the last piece, whose begin line is tested here; a single piece may
  // hold both lines.
  if (order.size() > 1 && order.back()->hasBegin)
    return fail(message, "a begin line inside the data");
  if (!order.back()->hasEnd)
    return fail(message, "the last section has no end line");
  out = Binary();
  out.name = order.front()->name;
  out.mode = order.front()->mode;
  for (const Piece* p : order) out.data += p->data;
  notes.insert(notes.end(), found.begin(), found.end());
  return 0;
}

}  // namespace uu
