// Fuzz target: our decoder's section, begin and data lines, the piece
// scanner and the assembler, over the input cut into files at each NUL
// byte, put together after each file as a run of the decoder does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "uu/binary_assembler.h"
#include "uu/name_check.h"
#include "uu/piece_scanner.h"
#include "uu/safe_output.h"
#include "uu/section_line.h"
#include "uu/uu_line.h"

namespace {

void check_lines(std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    uu::Section s;
    if (uu::parse_section_line(line, s) && (s.number < 1 || s.number > s.count))
      __builtin_trap();
    std::string out;
    int n = uu::decode_line(line, out);
    // A line holds at most 63 bytes, and gives exactly what it says.
    if (n < -1 || n > 63 || (n >= 0 && out.size() != static_cast<std::size_t>(n)) ||
        (n < 0 && !out.empty()))
      __builtin_trap();
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<uu::Piece> pieces;
  while (true) {
    std::size_t cut = input.find('\0');
    std::string_view file = input.substr(0, cut);
    check_lines(file);
    std::vector<uu::Piece> more = uu::scan_pieces(file);
    std::size_t decoded = 0;
    for (const auto& p : more) decoded += p.data.size();
    // Four characters give at most three bytes.
    if (decoded > file.size())
      __builtin_trap();
    pieces.insert(pieces.end(), more.begin(), more.end());

    uu::Binary binary;
    std::string why;
    std::vector<std::string> notes;
    int rc = uu::assemble(pieces, binary, why, notes);
    if (rc != 0 && (rc != -1 || why.empty()))
      __builtin_trap();  // a refusal always says why
    if (notes.size() > pieces.size())
      __builtin_trap();
    if (rc == 0) {
      std::size_t all = 0;
      for (const auto& p : pieces) all += p.data.size();
      if (binary.data.size() > all || binary.mode > 0777u)
        __builtin_trap();
      // The name as a message shows it carries no control byte.
      for (unsigned char c : uu::shown_name(binary.name)) {
        if (c < 0x20 || c == 0x7f)
          __builtin_trap();
      }
      std::string local = uu::local_name(binary.name);
      if (local == "." || local == ".." || local.find_first_of("/\\:") != std::string::npos)
        __builtin_trap();
      break;
    }
    if (cut == std::string_view::npos)
      break;
    input.remove_prefix(cut + 1);
  }
  return 0;
}
