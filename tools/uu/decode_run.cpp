// One run of the decoder.
#include "uu/decode_run.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "uu/binary_assembler.h"
#include "uu/mime_attachments.h"
#include "uu/name_check.h"
#include "uu/part_files.h"
#include "uu/piece_scanner.h"
#include "uu/safe_output.h"
#include "uu/yenc_assembler.h"
#include "uu/yenc_scanner.h"

namespace uu {
namespace {

// Reads the files one after another and, after each, tries to assemble a binary from all that has
// been gathered so far; the first success ends the run, so later files stay unopened. Once yEnc
// data turns up it takes precedence over uuencoded pieces. MIME attachments are considered only
// after the last file, when neither kind was found.
bool read_whole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes each binary; 0 when all were written, else 1 with the faults.
int write_all_of(const std::vector<Binary>& binaries, DecodeReport& report) {
  // One fault does not stop the loop: if the first of two attachments fails and the second is
  // written, report.written names the second and the result is still 1.
  std::string faults;
  for (const Binary& binary : binaries) {
    std::string why;
    if (binary.name.empty()) {
      why = "an attachment without a file name";
    } else if (write_local_file(binary.name, binary.mode, binary.data, why) == 0) {
      report.written += (report.written.empty() ? "" : ", ") + local_name(binary.name);
      continue;
    }
    faults += (faults.empty() ? "" : "; ") + why;
  }
  if (faults.empty())
    return 0;
  report.error = faults;
  return 1;
}

// The attachments of the files read, when they hold neither uuencoded nor
// yEnc data.
std::vector<Binary> attachments_of(const std::vector<std::string>& texts) {
  std::vector<Binary> all;
  for (const std::string& text : texts) {
    std::vector<Binary> more = mime_attachments(text);
    all.insert(all.end(), more.begin(), more.end());
  }
  return all;
}

}  // namespace

int decode_run(const std::string& firstPath, DecodeReport& report) {
  std::vector<Piece> pieces;
  std::vector<YencPiece> yenc;
  std::vector<std::string> texts;
  Binary binary;
  std::string why;
  for (std::string path = firstPath; !path.empty(); path = next_part_file(path)) {
    std::string text;
    if (!read_whole(path, text)) {
      report.error = shown_name(path) + ": " + std::strerror(errno ? errno : EIO);
      return 1;
    }
    report.read.push_back(path);
    std::vector<YencPiece> moreYenc = scan_yenc(text);
    yenc.insert(yenc.end(), moreYenc.begin(), moreYenc.end());
    // The test is on everything found so far, so after the first yEnc piece no later file is
    // scanned for uuencoded data either.
    if (yenc.empty()) {
      std::vector<Piece> more = scan_pieces(text);
      pieces.insert(pieces.end(), more.begin(), more.end());
    }
    texts.push_back(std::move(text));
    // Fresh for each attempt, so warnings from an incomplete one are not reported twice.
    std::vector<std::string> notes;
    // With no pieces yet this fails like any incomplete binary, and the loop goes on to the next
    // file.
    int rc = yenc.empty() ? assemble(pieces, binary, why, notes)
                          : assemble_yenc(yenc, binary, why, notes);
    if (rc == 0) {
      report.notes = notes;
      return write_all_of({binary}, report);
    }
  }
  if (pieces.empty() && yenc.empty()) {
    std::vector<Binary> attachments = attachments_of(texts);
    if (!attachments.empty())
      return write_all_of(attachments, report);
    report.error = "no uuencoded, yEnc or MIME base64 data found";
    return 1;
  }
  // The message comes from the last attempt, made with the pieces of every file read.
  report.error = why;
  return 1;
}

}  // namespace uu
