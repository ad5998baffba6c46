// One run of the decoder.
#include "uu/decode_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "uu/binary_assembler.h"
#include "uu/name_check.h"
#include "uu/part_files.h"
#include "uu/piece_scanner.h"
#include "uu/safe_output.h"

namespace uu {
namespace {

bool read_whole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int decode_run(const std::string& firstPath, DecodeReport& report) {
  std::vector<Piece> pieces;
  Binary binary;
  std::string why;
  for (std::string path = firstPath; !path.empty(); path = next_part_file(path)) {
    std::string text;
    if (!read_whole(path, text)) {
      report.error = shown_name(path) + ": " + std::strerror(errno ? errno : EIO);
      return 1;
    }
    report.read.push_back(path);
    std::vector<Piece> more = scan_pieces(text);
    pieces.insert(pieces.end(), more.begin(), more.end());
    std::vector<std::string> notes;
    if (assemble(pieces, binary, why, notes) == 0) {
      report.notes = notes;
      if (write_local_file(binary.name, binary.mode, binary.data, why) != 0) {
        report.error = why;
        return 1;
      }
      report.written = local_name(binary.name);
      return 0;
    }
  }
  report.error = pieces.empty() ? "no uuencoded data found" : why;
  return 1;
}

}  // namespace uu
