// The body as it goes out.
#include "posting/outgoing_body.h"

#include "frame/message_box.h"
#include "platform/dos/dos_file.h"
#include "platform/kit/charset_convert.h"
#include "platform/kit/utf8_convert.h"
#include "posting/editor_charset.h"
#include "posting/file_ops.h"

namespace {

// True only when the reading ended at the end of the file; a negative count is a read error, and
// `bytes` may then hold a part of the file.
bool read_bytes(const std::string& path, std::string& bytes) {
  dos::File in;
  if (in.open(path, "rb") != 0)
    return false;
  char block[4096];
  long n = 0;
  while ((n = in.read(block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(n));
  return n == 0;
}

}  // namespace

// A body that can't be read leaves eightBit_ false, so append_to goes through copy_file.
OutgoingBody::OutgoingBody(const std::string& bodyPath) : bodyPath_(bodyPath) {
  std::string bytes;
  if (!read_bytes(bodyPath, bytes))
    return;
  // As the copy does: a Ctrl-Z an editor left at the end never goes out.
  while (!bytes.empty() && bytes.back() == '\x1a') bytes.pop_back();
  // For plain ASCII utf8_ stays empty, and append_to copies the file itself.
  if (!kit::has_8bit(bytes))
    return;
  eightBit_ = true;
  if (editor_charset() == EditorCharset::kUtf8 && kit::valid_utf8(bytes))
    utf8_ = std::move(bytes);
  else
    utf8_ = kit::cp437_text_to_utf8(bytes);
}

// Each line ends with its line end, but the empty line that closes the header is left to the
// caller.
std::string OutgoingBody::mime_lines() const {
  if (!eightBit_)
    return "";
  return "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
         "Content-Transfer-Encoding: 8bit\n";
}

int OutgoingBody::append_to(const std::string& submissionPath) const {
  // The 8-bit case below writes the text converted in the constructor, so later changes to the
  // body file don't reach it.
  if (!eightBit_)
    return copy_file(bodyPath_, submissionPath, CopyMode::kAppend) == 0 ? 0 : -1;
  dos::File out;
  // Close is checked as well, since buffered data may fail to reach the disk only then.
  if (out.open(submissionPath, "ab") != 0 || out.write(utf8_) != static_cast<long>(utf8_.size()) ||
      out.close() != 0) {
    std::string text = "!!! DEST. OPEN ERROR (" + submissionPath + ") !!!";
    MessageBox::show(text);
    return -1;
  }
  return 0;
}
